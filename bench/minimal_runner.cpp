// The least a manager can do per engine run: start the engine with the same
// redirections as qzl (stdin /dev/null, stdout to L truncated, stderr
// /dev/null) through posix_spawn, wait for it, and read L.
//
// Usage: minimal_runner RUNS ENGINE-PATH ARG...
// The engine path is resolved once by the caller, so no search is timed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: minimal_runner RUNS ENGINE-PATH ARG...\n");
    return 2;
  }
  const long runs = std::atol(argv[1]);
  std::vector<char*> args(argv + 2, argv + argc);
  args.push_back(nullptr);
  static char buf[1 << 16];
  for (long i = 0; i < runs; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "L", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    int fd = ::open("L", O_RDONLY);
    if (fd < 0) return 1;
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
  }
  return 0;
}
