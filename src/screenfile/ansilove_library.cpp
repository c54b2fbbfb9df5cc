/*
 * Looks up libansilove's five functions by name at run time and records whether the PNG export can
 * use them.
 */
#include "screenfile/ansilove_library.h"

AnsiloveLibrary::AnsiloveLibrary() : AnsiloveLibrary(VELMOR_ANSILOVE_SONAME) {}

AnsiloveLibrary::AnsiloveLibrary(const std::string& soname) : library_(soname) {
  init = library_.Function<decltype(init)>("ansilove_init");
  ansi = library_.Function<decltype(ansi)>("ansilove_ansi");
  binary = library_.Function<decltype(binary)>("ansilove_binary");
  error = library_.Function<decltype(error)>("ansilove_error");
  clean = library_.Function<decltype(clean)>("ansilove_clean");
  // One missing function fails the whole load, though the pointers that were found stay set.
  loaded_ = init && ansi && binary && error && clean;
  if (!loaded_)
    failure_ = "the PNG export needs libansilove, from the Debian package libansilove1 (" + library_.Failure() + ")";
}
