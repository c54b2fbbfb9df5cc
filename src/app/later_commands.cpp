// Commands whose owners have not landed in this build yet: each does nothing, as an unbound
// key does. Every owner removes its entries here when it lands.
#include <string>

#include "editor/state.h"
#include "platform/window.h"
#include "popup/picker.h"
#include "screenfile/load.h"
#include "shell/shell.h"

std::string PickScreenFile(std::string_view) { return {}; }
void LoadCommand() {}
void LoadScreen(std::string_view) {}
void ShellToDos() {}
