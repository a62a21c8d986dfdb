// Child processes without a shell: posix_spawn with the redirections made here.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstring>

#include "platform/explain.h"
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

ProcStatus wait_failed() {
  ProcStatus st;
  st.started = st.exited = true;
  st.code = -1;
  return st;
}

// Sends sig to the process group of each child; one that is gone already
// (or a zombie, whose group is still its own) is no fault.
void signal_groups(const std::vector<int>& pids, int sig) {
  for (int pid : pids)
    if (::kill(-pid, sig) != 0 && errno != ESRCH)
      explain("processo %d: segnale %d non inviato: %s", pid, sig, std::strerror(errno));
}

// Stops the children: SIGTERM, the grace, SIGKILL; each one reaped, its
// status in statuses when given.
void stop(const std::vector<int>& pids, std::vector<ProcStatus>* statuses = nullptr) {
  signal_groups(pids, SIGTERM);
  std::vector<bool> gone(pids.size(), false);
  if (statuses) statuses->assign(pids.size(), ProcStatus{});
  std::size_t left = pids.size();
  const timespec pause{0, 10 * 1000 * 1000};
  bool killed = false;
  for (int tick = 0; left > 0; ++tick) {
    if (!killed && tick >= kStopGraceSeconds * 100) {
      std::vector<int> rest;
      for (std::size_t i = 0; i < pids.size(); ++i)
        if (!gone[i]) rest.push_back(pids[i]);
      signal_groups(rest, SIGKILL);
      killed = true;
    }
    for (std::size_t i = 0; i < pids.size(); ++i) {
      if (gone[i]) continue;
      int status = 0;
      const pid_t r = ::waitpid(pids[i], &status, killed ? 0 : WNOHANG);
      if (r == 0 || (r < 0 && errno == EINTR)) continue;
      if (statuses) (*statuses)[i] = r < 0 ? wait_failed() : decode(status);
      remove_running_child(pids[i]);
      gone[i] = true;
      --left;
    }
    if (left > 0 && !killed) ::nanosleep(&pause, nullptr);
  }
}

// Waits for a child; a second signal while it runs stops it (the signal
// handler has sent its SIGTERM already).
ProcStatus wait_child(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return wait_failed();
    if (abort_requested()) {
      std::vector<ProcStatus> statuses;
      stop({pid}, &statuses);
      return statuses.front();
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
  while ((pid = waitpid(-1, &status, 0)) < 0 && errno == EINTR && !abort_requested()) {
  }
  if (pid < 0) return r;
  remove_running_child(pid);
  r.pid = pid;
  r.status = decode(status);
  return r;
}

void stop_children(const std::vector<int>& pids) { stop(pids); }

void stop_running_children() { stop(running_children()); }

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
