// The shared corpus of real BBS screen files, for the tests that try the program on them: where it
// lies (../shared/corpus beside the checkout) and a file's bytes. A test that reads it skips when it
// is absent, so a user's clone passes without it.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef VELMOR_SHARED_DIR
#error "the test program names the shared folder (velmor_test in tests/CMakeLists.txt)"
#endif

// The corpus folder.
inline const std::filesystem::path Corpus = std::filesystem::path(VELMOR_SHARED_DIR) / "corpus";

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
