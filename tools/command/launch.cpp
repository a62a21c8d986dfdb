#include "launch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dos {

namespace {

bool is_regular_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Executes a file that lacks the execute bit (or sits on a noexec mount)
// from an in-memory copy, leaving the file itself untouched.
void exec_copy(const std::string& path, char** argv) {
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char head[2] = {};
  bool script = ::pread(file, head, 2, 0) == 2 && head[0] == '#' && head[1] == '!';
  // A script's interpreter opens the copy through /dev/fd, so it must survive exec.
  int memory = ::memfd_create("dos-program", script ? 0 : MFD_CLOEXEC);
  if (memory < 0) return;
  char buffer[1 << 16];
  ssize_t n;
  while ((n = ::read(file, buffer, sizeof buffer)) > 0)
    if (::write(memory, buffer, static_cast<std::size_t>(n)) != n) return;
  if (n < 0) return;
  ::close(file);
  ::fexecve(memory, argv, environ);
}

}  // namespace

std::optional<std::string> find_program(const std::string& name) {
  std::vector<std::string> directories;
  if (name.find('/') != std::string::npos) {
    directories.push_back("");
  } else {
    directories.push_back("./");
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string directory = list.substr(start, end - start);
      directories.push_back(directory.empty() ? "./" : directory + "/");
      start = end + 1;
    }
  }
  for (const auto& directory : directories)
    for (const char* suffix : {".exe", ".com", ""})
      if (std::string candidate = directory + name + suffix; is_regular_file(candidate)) return candidate;
  return std::nullopt;
}

int run_program(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = arguments;
  words.insert(words.begin(), path);
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    std::fprintf(stderr, "Cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
  }
  if (pid == 0) {
    // If whoever started us kills us (say on a time-out), the program must
    // not live on unnoticed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    if (::access(path.c_str(), X_OK) == 0) ::execv(path.c_str(), argv.data());
    exec_copy(path, argv.data());  // no execute bit, or the direct route failed
    std::fprintf(stderr, "Cannot execute %s: %s\n", path.c_str(), std::strerror(errno));
    ::_exit(1);
  }
  int status;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace dos
