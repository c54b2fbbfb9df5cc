// libansilove, the renderer of the PNG export, loaded from its runtime library when the first
// picture is made: the editor and the other conversions never map it or the picture libraries
// it brings (libgd and its codecs). Its functions keep the types of libansilove's header.
#pragma once
#include <ansilove.h>

#include <string>

#include "platform/host/shared_library.h"

class AnsiloveLibrary {
 public:
  // The library libansilove1 installs, or the one of that soname.
  AnsiloveLibrary();
  explicit AnsiloveLibrary(const std::string& soname);

  bool Loaded() const { return loaded_; }
  // Why it could not be loaded, naming the Debian package that brings it.
  const std::string& Failure() const { return failure_; }

  decltype(&ansilove_init) init = nullptr;
  decltype(&ansilove_ansi) ansi = nullptr;
  decltype(&ansilove_binary) binary = nullptr;
  decltype(&ansilove_error) error = nullptr;
  decltype(&ansilove_clean) clean = nullptr;

 private:
  SharedLibrary library_;
  bool loaded_ = false;
  std::string failure_;
};
