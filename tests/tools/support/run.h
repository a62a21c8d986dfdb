// Runs a stand-in the way the manager does: own directory, stdin from a
// file (default /dev/null), stdout and stderr captured, the stand-ins
// folder first on PATH.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace tools_test {

struct Invocation {
  std::vector<std::string> argv;  // argv[0] is looked up on PATH
  std::filesystem::path directory;
  std::vector<std::pair<std::string, std::string>> environment = {};
  std::filesystem::path input = "/dev/null";
};

struct Outcome {
  int exit_code = -1;  // -1 when killed
  int signal = 0;      // set when killed
  std::string out;
  std::string err;
};

class Process {
 public:
  explicit Process(const Invocation& invocation);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  Outcome wait();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
};

Outcome run(const Invocation& invocation);

std::filesystem::path stand_ins_dir();

}  // namespace tools_test
