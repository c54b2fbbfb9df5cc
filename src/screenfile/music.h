// ANSI music on the PC speaker: the note language of the music text that screen files carry.
#pragma once
#include <cstdint>
#include <string_view>

// Frequencies in hertz by note number (letter value + 7 x octave, + 60 for a sharp); 0 where no
// note number leads.
extern const std::uint16_t NoteTable[119];

// Plays a music text (upper case, music characters only) note after note with the settings in
// the data segment, and returns when the last note has ended, with the speaker off.
void PlayMusic(std::string_view music);
