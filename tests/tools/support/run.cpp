/*
 * Starts a program in a child process and collects how it ended and what it printed. The
 * constructor opens two anonymous capture files, forks and returns at once in the parent, so a
 * test can act on the running child; wait() then blocks until it ends and reads the files back.
 * Destroying a Process that was not waited for kills its child and reaps it.
 */
#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tools_test {

namespace {

// The child's writes moved the file offset it shares with fd, so reading starts with a rewind.
std::string read_all(int fd) {
  std::string text;
  char buffer[1 << 16];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Capture into anonymous files: no pipe can fill up while we wait.
int capture_file(const char* name) {
  int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  return fd;
}

}  // namespace

std::filesystem::path stand_ins_dir() { return STAND_INS_DIR; }

Process::Process(const Invocation& invocation) : out_fd_(capture_file("out")), err_fd_(capture_file("err")) {
  std::vector<std::string> words = invocation.argv;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const char* path = std::getenv("PATH");
  std::string search = stand_ins_dir().string() + ":" + (path ? path : "/usr/bin:/bin");

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ > 0) return;
  // From here on this is the child: 120 tells of a failed setup, 121 of a failed exec.
  int in = ::open(invocation.input.c_str(), O_RDONLY);
  if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(out_fd_, 1) < 0 || ::dup2(err_fd_, 2) < 0 ||
      ::chdir(invocation.directory.c_str()) != 0)
    ::_exit(120);
  ::setenv("PATH", search.c_str(), 1);
  // Set after PATH, so an entry for PATH wins.
  for (const auto& [name, value] : invocation.environment) ::setenv(name.c_str(), value.c_str(), 1);
  ::execvp(argv[0], argv.data());
  ::_exit(121);
}

Process::~Process() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(out_fd_);
  ::close(err_fd_);
}

Outcome Process::wait() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // The child is reaped; with -1 the destructor leaves its old pid alone.
  pid_ = -1;
  Outcome outcome;
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.out = read_all(out_fd_);
  outcome.err = read_all(err_fd_);
  return outcome;
}

Outcome run(const Invocation& invocation) { return Process(invocation).wait(); }

}  // namespace tools_test
