// Child processes without a shell: posix_spawn with the redirections made here.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process.h"
#include "platform/signals.h"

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

  // Each child has a process group of its own, so that a Ctrl-C typed at
  // the terminal reaches the tournament manager only.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return ProcStatus{};
  set_running_child(pid);
  ProcStatus status = wait_child(pid);
  set_running_child(0);
  return status;
}

// Away from the terminal's process group a read of the terminal would stop
// the command, so its input is the null device.
ProcStatus run_shell(const std::string& line) {
  Redirect r;
  r.in = "/dev/null";
  return spawn_wait({"/bin/sh", "-c", line}, r);
}
}  // namespace platform
