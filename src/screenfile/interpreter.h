// The ANSI/Avatar interpreter: renders a screen file onto the current window one byte at a time,
// as a caller's terminal would. It writes with CursorWrite in the output attribute of the current
// window (CurrentAttr during a load) and changes that attribute as the file selects colours; ANSI
// music is collected and played on the speaker. Its state (term_state.h) lives in the data segment
// and is kept from one byte, and one file, to the next, so input may be cut anywhere.
#pragma once
#include <cstdint>

// Processes one byte: written at the cursor as a character, or taken as part of an ANSI sequence,
// an Avatar command or ANSI music. Returns when the byte is rendered (after any music it ends).
void TermEmulator(std::uint8_t b);

// Form feed: back to the ground state, TermAttr and the output attribute 3, the current window
// cleared with the cursor at (1, 1), Avatar insert mode off.
void TermReset();

// Forgets what the previous file left unfinished, as at program start: the ground state, no
// pending Avatar command or arguments, TermAttr 3, Avatar insert off, the music text dropped.
// The position saved by ESC[s and the music settings stay; neither the window nor the output
// attribute is touched.
void ResetTermEmulator();

// The attribute the interpreter writes in now: the output attribute of the current window. After
// the last byte of a file it is the colour the file ended with.
std::uint8_t TermCurrentAttr();
