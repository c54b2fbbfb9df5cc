// The help window with the command keys.
#pragma once

// Shows the command keys until a key is pressed.
void ShowHelp();
