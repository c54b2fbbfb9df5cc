// The save command.
#pragma once

// Asks for a name, an area and a start action, and writes the screen file.
void SaveScreen();
