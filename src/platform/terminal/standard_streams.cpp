/*
 * Asks isatty, so standard error redirected to a file gives false.
 */
#include "platform/terminal/standard_streams.h"

#include <unistd.h>

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
