// The DOS shell command.
#pragma once

struct EditorContext;

// The swap file's name: no directory, so it is made in the current directory.
constexpr const char* ShellSwapFileName = "Velmor.$$$";

// Runs the command interpreter with the editor's memory swapped out.
void ShellToDos(const EditorContext& ed);
