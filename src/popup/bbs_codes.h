// The BBS screen codes: the built-in list, the user codes file, and the list to pick from.
#pragma once
#include <string>

// Reads the user codes file at start-up.
void LoadUserCodes();
// Releases the user codes table at exit.
void FreeUserCodes();
// The chosen code's text, or the empty text.
std::string PickBbsCode();
