// The least a manager can do per engine run: start the engine with the same
// redirections as qzl (stdin /dev/null, stdout to L truncated, stderr
// /dev/null) through posix_spawn, wait for it, and read L.
//
// Usage: minimal_runner [-j N] RUNS ENGINE-PATH ARG...
// The engine path is resolved once by the caller, so no search is timed.
// With -j N, N runs are kept going at once, each slot in a folder of its own
// (w0, w1, ...) made before the first run; a run that ends is read and the
// next one started at once.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {
char buf[1 << 16];

pid_t start(char** args, const std::string& report) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool read_report(const std::string& report) {
  int fd = ::open(report.c_str(), O_RDONLY);
  if (fd < 0) return false;
  while (::read(fd, buf, sizeof buf) > 0) {
  }
  ::close(fd);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  long slots = 1;
  if (argc > 2 && std::strcmp(argv[1], "-j") == 0) {
    slots = std::atol(argv[2]);
    first = 3;
  }
  if (argc < first + 2 || slots < 1) {
    std::fprintf(stderr, "usage: minimal_runner [-j N] RUNS ENGINE-PATH ARG...\n");
    return 2;
  }
  const long runs = std::atol(argv[first]);
  std::vector<char*> args(argv + first + 1, argv + argc);
  args.push_back(nullptr);
  std::vector<std::string> reports;
  for (long s = 0; s < slots; ++s) {
    const std::string dir = slots == 1 ? "." : "w" + std::to_string(s);
    if (dir != "." && ::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return 1;
    reports.push_back(dir + "/L");
  }
  std::vector<pid_t> running(static_cast<std::size_t>(slots), 0);
  long started = 0, ended = 0;
  while (ended < runs) {
    for (std::size_t s = 0; s < running.size() && started < runs; ++s)
      if (running[s] == 0) {
        running[s] = start(args.data(), reports[s]);
        if (running[s] < 0) return 1;
        ++started;
      }
    int status = 0;
    const pid_t pid = ::wait(&status);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    for (std::size_t s = 0; s < running.size(); ++s)
      if (running[s] == pid) {
        running[s] = 0;
        if (!read_report(reports[s])) return 1;
      }
    ++ended;
  }
  return 0;
}
