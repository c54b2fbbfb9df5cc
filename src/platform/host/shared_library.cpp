#include "platform/host/shared_library.h"

#include <dlfcn.h>

namespace {

// The loader's last message, or the fallback when it has none.
std::string LoaderMessage(const char* fallback) {
  const char* message = dlerror();
  return message ? message : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& soname) {
  // RTLD_NODELETE: closing keeps the code mapped, so the next feature's use finds it at once.
  handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) failure_ = LoaderMessage("it could not be loaded");
}

SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol) failure_ = LoaderMessage("a function is missing");
  return symbol;
}
