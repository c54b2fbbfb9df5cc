// The DOS shell command.
#pragma once

// Runs the command interpreter with the editor's memory swapped out.
void ShellToDos();
