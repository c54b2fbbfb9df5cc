// The commands' names, as the key map file and `velmor --list-commands` write them: lower-case
// words joined by "-", one for every command code of the command table.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/toolkit/command_processor.h"

// A command's name and what it does, for the codes code to code + count - 1 (a numbered name
// such as "char-set-3" for each code of a range, numbered from 1).
struct CommandName {
  CommandCode code;
  int count = 1;
  std::string_view name;
  std::string_view description;
};

// Every named command, in the order they are listed.
std::span<const CommandName> CommandNames();
// The name of a command code ("undo", "special-char-3"); "" for a code without one.
std::string CommandNameOf(CommandCode code);
// What a command code does, as --list-commands says it.
std::string CommandDescriptionOf(CommandCode code);
// The code a name stands for.
std::optional<CommandCode> CommandNamed(std::string_view name);
