// The Debian package as cpack makes it: the program, its manual page, the copyright file and the
// changelog where Debian's policy wants them, the project's version, and no error from lintian,
// Debian's own package checker (the test skips where lintian is not installed).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

// A shell command's standard output and standard error, and its exit code.
struct Output {
  int code = -1;
  std::string text;
};

Output Shell(const std::string& command) {
  Output out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.text.append(buffer, n);
  const int status = pclose(p);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(PackageTest, TheDebianPackageCarriesItsDocumentsAndLintianFindsNoError) {
  if (Shell("command -v lintian").code != 0) GTEST_SKIP() << "lintian is not installed: run scripts/setup-deps";
  TempDir dir;
  const Output made = Shell("cd '" + dir.path() + "' && cpack -G DEB --config '" VELMOR_CPACK_CONFIG "' -B '" +
                            dir.path() + "'");
  ASSERT_EQ(made.code, 0) << made.text;
  std::string deb;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".deb") deb = e.path().string();
  ASSERT_FALSE(deb.empty()) << made.text;

  const Output files = Shell("dpkg-deb -c '" + deb + "'");
  for (const char* path : {"./usr/bin/velmor", "./usr/share/man/man1/velmor.1.gz", "./usr/share/doc/velmor/copyright",
                           "./usr/share/doc/velmor/changelog.gz"})
    EXPECT_NE(files.text.find(path), std::string::npos) << path << " is not in the package:\n" << files.text;
  EXPECT_EQ(Shell("dpkg-deb -f '" + deb + "' Version").text, VELMOR_VERSION "\n");

  const Output checked = Shell("lintian --fail-on error '" + deb + "'");
  EXPECT_EQ(checked.code, 0) << checked.text;
  EXPECT_EQ(checked.text.find("\nE: "), std::string::npos) << checked.text;
  EXPECT_FALSE(checked.text.starts_with("E: ")) << checked.text;
}

}  // namespace
