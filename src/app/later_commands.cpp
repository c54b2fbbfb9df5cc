// Commands whose owners have not landed in this build yet: each does nothing, as an unbound
// key does. Every owner removes its entries here when it lands.
#include <string>

#include "editor/state.h"
#include "platform/window.h"
#include "shell/shell.h"

void ShellToDos() {}
