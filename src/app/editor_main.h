// The program's run: start-up, the editor loop and shutdown.
#pragma once
#include <string>
#include <vector>

// Start-up with the command-line arguments (code page 437 texts), the editor loop and shutdown,
// on the console in use and a fresh arena; the program's exit code.
int RunEditor(const std::vector<std::string>& args);

// The pieces of the run, for the tests.
void Startup(const std::vector<std::string>& args);
void SetUpEditorCommands();
void ResolveScreenFileName(const std::vector<std::string>& args);
void EditorLoop();
void Shutdown();
