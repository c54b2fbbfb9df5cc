/*
 * Turns the words after "convert" into a request, a help or version answer, or a usage error. One
 * pass matches each word against two tables, first the options that stand alone, then those with a
 * value, which TakeValue checks and stores. The first mistake ends the pass, and so does help or
 * version as soon as it is reached. Checks that need the whole line, such as a missing output,
 * wait until the pass is over, so options and inputs may come in any order.
 */
#include "convert/convert_options.h"

#include <string_view>

namespace {

// The options that take a value, and where the value goes.
enum class Valued { Output, To, From };
struct ValuedOption {
  std::string_view shortName, longName;
  Valued what;
};
// An empty short name means there is none. The parser has to test for that before it compares
// prefixes, because every argument starts with the empty string.
constexpr ValuedOption ValuedOptions[] = {
    {"-o", "--output", Valued::Output},
    {"", "--to", Valued::To},
    {"", "--from", Valued::From},
};

// The options that stand alone.
enum class Flag { Force, TrueColor, Nearest, Help, Version };
struct FlagOption {
  std::string_view shortName, longName;
  Flag what;
};
constexpr FlagOption FlagOptions[] = {
    {"-f", "--force", Flag::Force},
    {"", "--truecolor", Flag::TrueColor},
    {"", "--nearest", Flag::Nearest},
    {"-h", "--help", Flag::Help},
    {"-V", "--version", Flag::Version},
};

// The names --to takes (every format) or --from takes (those that are read), for a message.
std::string FormatNames(bool readOnly) {
  // The comma goes in front of each name but the first one added, so a skipped format leaves no
  // stray comma.
  std::string names;
  for (const ScreenFormat& format : ScreenFormats())
    if (!readOnly || !format.IsExport()) names += (names.empty() ? "" : ", ") + std::string(format.name);
  return names;
}

// Puts a valued option's value in place; a usage error's message, or empty.
std::string TakeValue(ConvertRequest& request, Valued what, const std::string& value, bool& outputSeen) {
  switch (what) {
    case Valued::Output:
      // Only the output refuses to be given twice; a later --to or --from replaces the earlier
      // one.
      if (outputSeen) return "-o is given twice";
      // An empty value gets this far from "--output=" or from an empty argument after -o.
      if (value.empty()) return "-o needs a file or directory name";
      outputSeen = true;
      request.output = value;
      return {};
    case Valued::To:
      request.to = FormatNamed(value);
      // An unknown name leaves null in request.to, but the message makes the caller drop the whole
      // request.
      return request.to ? std::string() : "unknown format '" + value + "' for --to (" + FormatNames(false) + ")";
    case Valued::From: {
      const ScreenFormat* format = FormatNamed(value);
      // Two mistakes share the end of this message: a format that exists but has no reading side,
      // and a name that is no format.
      if (!format || format->IsExport())
        return (format ? value + " is written only, never read" : "unknown format '" + value + "'") + " for --from (" +
               FormatNames(true) + ")";
      request.from = format->read;
      return {};
    }
  }
  return {};
}

}  // namespace

ConvertCommand ParseConvertArguments(const std::vector<std::string>& args, const std::string& noColor) {
  ConvertRequest request;
  bool outputSeen = false, trueColor = false, optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" even a word such as "-x" is an input. An empty argument counts as an input too,
    // and testing for it first keeps arg[0] from being read on an empty string.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      request.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-") return ConvertUsageError{"standard input cannot be converted: name a file"};
    bool known = false;
    for (const FlagOption& flag : FlagOptions) {
      // Flags match as whole words only, so "-fh" is not -f with -h but ends as an unknown option.
      if (arg != flag.shortName && arg != flag.longName) continue;
      known = true;
      switch (flag.what) {
        case Flag::Force: request.force = true; break;
        case Flag::TrueColor: trueColor = true; break;
        case Flag::Nearest: request.nearestColours = true; break;
        // Returns without the checks after the loop, so help needs neither inputs nor an output.
        case Flag::Help: return ConvertInfo::Help;
        case Flag::Version: return ConvertInfo::Version;
      }
    }
    for (const ValuedOption& option : ValuedOptions) {
      // Stops the search once a flag or an earlier row has taken the argument.
      if (known) break;
      std::string value;
      // With the "=" in the prefix, "--to=ans" drops five characters and gives "ans", while
      // "--tox" matches nothing.
      const std::string longEq = std::string(option.longName) + "=";
      if (arg == option.shortName || arg == option.longName) {
        if (i + 1 == args.size()) return ConvertUsageError{arg + " needs a value"};
        // The next word is taken whatever it looks like, so "-o --force" names an output
        // "--force". Moving i on keeps the loop from reading the value again as an input.
        value = args[++i];
      } else if (arg.starts_with(longEq)) {
        value = arg.substr(longEq.size());
      } else if (!option.shortName.empty() && arg.starts_with(option.shortName) && !arg.starts_with("--")) {
        // Everything after the two letters is the value, an equals sign included: "-o=x" gives
        // "=x".
        value = arg.substr(option.shortName.size());  // -oOUT
      } else {
        continue;
      }
      known = true;
      if (std::string error = TakeValue(request, option.what, value, outputSeen); !error.empty())
        return ConvertUsageError{error};
    }
    if (!known) return ConvertUsageError{"unknown option " + arg};
  }
  if (request.inputs.empty()) return ConvertUsageError{"no input files"};
  if (!outputSeen) return ConvertUsageError{"no output: -o OUT names the file or directory to write"};
  // Without --to, request.to is null, so --truecolor is refused then as well, whatever extension
  // the output has.
  if (trueColor && request.to != FormatNamed("utf8")) return ConvertUsageError{"--truecolor is for --to utf8"};
  // --truecolor wins over NO_COLOR. Otherwise any value that is not empty, even "0", turns colours
  // off.
  request.colors = trueColor ? TextColors::TrueColor : noColor.empty() ? TextColors::Sixteen : TextColors::None;
  return request;
}

// Options and format names are written out by hand here, apart from the tables above and from
// ScreenFormats(), so a change to those has to be repeated in this text.
const char* const ConvertUsage =
    "Usage: velmor convert [OPTION]... IN... -o OUT\n"
    "Converts screen files: each IN is read as the editor loads it (no music, no bells) and\n"
    "written whole to OUT, a file for one input or an existing directory for any number.\n"
    "\n"
    "  -o, --output OUT  the file to write, or the directory to write into (each output\n"
    "                    named after its input, with the format's extension)\n"
    "      --to FORMAT   the format to write; without it, OUT's extension chooses as Alt-S\n"
    "                    does (.ANS, .AVT, .PAS/.INC, .PCB, .BBS, .MSG, .XB, .BIN, .ADF,\n"
    "                    .IDF, .TND, .PNG; plain text for any other)\n"
    "      --from FORMAT read every input in this format, whatever its name and content say\n"
    "  -f, --force       replace outputs that exist (otherwise such a file fails)\n"
    "      --truecolor   with --to utf8: the exact colours as 24-bit colours (otherwise\n"
    "                    the nearest of the 16)\n"
    "      --nearest     24-bit colours in the nearest of the drawing's 16 for a format\n"
    "                    that has no 24-bit colours (avt, asc, pas, the BBS codes), which\n"
    "                    otherwise refuses such a drawing\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Formats: ans (ANSI), avt (Avatar), asc (plain text), pas (Pascal source), pcboard,\n"
    "wildcat, ctrla, pipe, wwiv (BBS colour codes), png (a picture), utf8 (ANSI in UTF-8 for\n"
    "today's terminals; no colours when NO_COLOR is set, unless --truecolor).\n"
    "The formats of cells, each read by its extension (XBin and TundraDraw also by their id,\n"
    "BIN by a BinaryText SAUCE record) and keeping: xb (XBin: any width, iCE colours, its\n"
    "palette, its font of 256 or 512 glyphs of 1 to 32 rows, compressed where smaller), bin\n"
    "(BIN: 160 wide, or as its SAUCE record says; a record whenever it is not 160), adf\n"
    "(ArtWorx: 80 wide, its 16 colours of 64, its 8x16 font), idf (iCE Draw: its width,\n"
    "palette and 8x16 font), tnd (TundraDraw: 80 wide, up to 16 colours read exactly as a\n"
    "palette, more as exact 24-bit ones). ADF, IDF and TundraDraw show bit 7 as a bright\n"
    "background only. A file that is not whole fails and nothing is written.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when some failed (each named on\n"
    "standard error with the reason), 2 for a usage error.\n";
