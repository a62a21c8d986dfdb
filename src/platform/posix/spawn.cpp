// Child processes without a shell: posix_spawn with the redirections made here.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/process.h"
#include "platform/signals.h"

extern char** environ;

namespace platform {
namespace {
ProcStatus decode(int status) {
  ProcStatus st;
  st.started = true;
  if (WIFEXITED(status)) {
    st.exited = true;
    st.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    st.signal = WTERMSIG(status);
  }
  return st;
}

ProcStatus wait_child(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      ProcStatus st;
      st.started = st.exited = true;
      st.code = -1;
      return st;
    }
  }
  return decode(status);
}

// Starts the child in a process group of its own, so that a Ctrl-C typed
// at the terminal reaches the tournament manager only.
Started start(const std::vector<std::string>& argv, const Redirect& redirect, const char* dir) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (dir) posix_spawn_file_actions_addchdir_np(&actions, dir);
  if (redirect.in)
    posix_spawn_file_actions_addopen(&actions, 0, redirect.in, O_RDONLY, 0);
  if (redirect.out)
    posix_spawn_file_actions_addopen(&actions, 1, redirect.out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (redirect.err)
    posix_spawn_file_actions_addopen(&actions, 2, redirect.err, O_WRONLY | O_CREAT | O_TRUNC, 0666);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return Started{-1, rc};
  add_running_child(pid);
  return Started{pid, 0};
}
}  // namespace

ProcStatus spawn_wait(const std::vector<std::string>& argv, const Redirect& redirect) {
  const Started child = start(argv, redirect, nullptr);
  if (child.pid < 0) {
    ProcStatus failed;
    failed.error = child.error;
    return failed;
  }
  ProcStatus status = wait_child(child.pid);
  remove_running_child(child.pid);
  return status;
}

Started spawn_async(const std::vector<std::string>& argv, const Redirect& redirect, const std::string& dir) {
  return start(argv, redirect, dir.c_str());
}

Reaped wait_any() {
  Reaped r;
  int status = 0;
  pid_t pid;
  while ((pid = waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
  }
  if (pid < 0) return r;
  remove_running_child(pid);
  r.pid = pid;
  r.status = decode(status);
  return r;
}

std::optional<ProcStatus> wait_child_for(int pid, int timeout_ms, bool keys) {
  int status = 0;
  pid_t ended = waitpid(pid, &status, WNOHANG);
  if (ended == 0) {
    // A descriptor of the child wakes the wait as soon as it ends; without
    // one (an older kernel) the wait looks again every few milliseconds.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd watched[2];
    nfds_t count = 0;
    if (fd >= 0) watched[count++] = {fd, POLLIN, 0};
    // Input that is no terminal (a file at its end) would wake it at once.
    if (keys && ::isatty(STDIN_FILENO)) watched[count++] = {STDIN_FILENO, POLLIN, 0};
    const int wait_ms = fd >= 0 ? timeout_ms : std::min(timeout_ms, 10);
    // A signal ends the wait early (EINTR), which is what the caller wants.
    if (::poll(watched, count, wait_ms) < 0 && errno != EINTR) ::usleep(10000);
    if (fd >= 0) ::close(fd);
    ended = waitpid(pid, &status, WNOHANG);
  }
  if (ended == 0 || (ended < 0 && errno == EINTR)) return std::nullopt;
  remove_running_child(pid);
  if (ended < 0) {
    ProcStatus st;
    st.started = st.exited = true;
    st.code = -1;
    return st;
  }
  return decode(status);
}

void stop_child(int pid) {
  ::kill(-pid, SIGKILL);
  wait_child(pid);
  remove_running_child(pid);
}

int processors() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : static_cast<int>(n);
}

// Away from the terminal's process group a read of the terminal would stop
// the command, so its input is the null device.
ProcStatus run_shell(const std::string& line) {
  Redirect r;
  r.in = "/dev/null";
  return spawn_wait({"/bin/sh", "-c", line}, r);
}
}  // namespace platform
