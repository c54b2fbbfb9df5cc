// A shared library loaded when a feature first needs it rather than at the program's start, so
// that its mappings and start-up cost nothing to a run that never uses it. Once loaded it stays
// loaded until the program ends (a later load is a lookup).
#pragma once
#include <string>
#include <string_view>

class SharedLibrary {
 public:
  // Loads the library of that file name (its soname, found on the loader's path); on failure the
  // library is not Loaded() and Failure() gives the loader's reason.
  explicit SharedLibrary(const std::string& soname);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Failure() const { return failure_; }

  // The function of that name as a pointer of type F; null (and Failure() saying why) when the
  // library lacks it or is not loaded.
  template <typename F>
  F Function(const char* name) {
    return reinterpret_cast<F>(Symbol(name));
  }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string failure_;
};
