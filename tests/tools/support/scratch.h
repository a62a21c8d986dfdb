// A temporary directory per test, removed afterwards, plus file helpers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools_test {

namespace fs = std::filesystem;

class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& relative) const { return path_ / relative; }

 private:
  fs::path path_;
};

void write_file(const fs::path& file, const std::string& text);  // creates parent dirs
std::string read_file(const fs::path& file);
std::vector<std::string> split_lines(const std::string& text);
std::vector<std::string> split_words(const std::string& text);

}  // namespace tools_test
