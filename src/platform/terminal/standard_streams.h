// What the program's standard streams are connected to, for a command-line run that writes a
// progress line only where a person watches it.
#pragma once

// True when standard error is a terminal.
bool StandardErrorIsTerminal();
