/*
 * Copies one regular file, overwriting an existing destination, and turns each failure into a
 * message on stdout and status 1.
 */
#include "copy.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace dos {

// Messages go to stdout, where DOS puts them, so ">nul" silences them.
int copy_command(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::printf("Required parameter missing\n");
    return 1;
  }
  fs::path source = arguments[0];
  fs::path target = arguments.size() > 1 ? fs::path(arguments[1]) : fs::path(".");
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) {
    std::printf("File not found - %s\n", source.c_str());
    return 1;
  }
  // A directory target gains the source's file name, so "a.r" to "out" becomes "out/a.r". This
  // comes before the same-file test, which then also catches a file copied into its own directory.
  if (fs::is_directory(target, ec)) target /= source.filename();
  if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) {
    std::printf("File cannot be copied onto itself\n");
    return 1;
  }
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) {
    std::printf("Cannot copy %s to %s\n", source.c_str(), target.c_str());
    return 1;
  }
  std::printf("        1 file(s) copied\n");
  return 0;
}

}  // namespace dos
