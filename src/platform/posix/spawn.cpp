// Child processes without a shell: posix_spawn with the redirections made here.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process.h"

extern char** environ;

namespace platform {
namespace {
ProcStatus wait_child(pid_t pid) {
  ProcStatus st;
  st.started = true;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      st.exited = true;
      st.code = -1;
      return st;
    }
  }
  if (WIFEXITED(status)) {
    st.exited = true;
    st.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    st.signal = WTERMSIG(status);
  }
  return st;
}
}  // namespace

ProcStatus spawn_wait(const std::vector<std::string>& argv, const Redirect& redirect) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (redirect.in)
    posix_spawn_file_actions_addopen(&actions, 0, redirect.in, O_RDONLY, 0);
  if (redirect.out)
    posix_spawn_file_actions_addopen(&actions, 1, redirect.out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (redirect.err)
    posix_spawn_file_actions_addopen(&actions, 2, redirect.err, O_WRONLY | O_CREAT | O_TRUNC, 0666);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return ProcStatus{};
  return wait_child(pid);
}

ProcStatus run_shell(const std::string& line) {
  return spawn_wait({"/bin/sh", "-c", line}, Redirect{});
}
}  // namespace platform
