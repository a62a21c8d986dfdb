// Child processes without a shell: vfork and exec, with the redirections
// made in the child.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstring>

#include "platform/children.h"
#include "platform/explain.h"
#include "platform/process.h"
#include "platform/signals.h"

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

// Stops the children: SIGTERM, repeated every second of the grace, then
// SIGKILL; each one reaped, its status in statuses when given. The repeat is
// for launchers: srun drops a SIGTERM that comes while it is still creating
// its job step, and then waits for its task as if nothing had come.
void stop(const std::vector<int>& pids, std::vector<ProcStatus>* statuses = nullptr) {
  std::vector<bool> gone(pids.size(), false);
  auto still_there = [&] {
    std::vector<int> rest;
    for (std::size_t i = 0; i < pids.size(); ++i)
      if (!gone[i]) rest.push_back(pids[i]);
    return rest;
  };
  if (statuses) statuses->assign(pids.size(), ProcStatus{});
  std::size_t left = pids.size();
  const timespec pause{0, 10 * 1000 * 1000};
  bool killed = false;
  for (int tick = 0; left > 0; ++tick) {
    if (tick < kStopGraceSeconds * 100 && tick % 100 == 0) signal_groups(still_there(), SIGTERM);
    if (!killed && tick >= kStopGraceSeconds * 100) {
      const std::vector<int> rest = still_there();
      signal_groups(rest, SIGKILL);
      killed = true;
      // A launcher killed this way cannot end what it started elsewhere.
      explain_at_exit("%zu esecuzioni ancora attive %d s dopo SIGTERM: chiuse con SIGKILL", rest.size(),
                      kStopGraceSeconds);
    }
    for (std::size_t i = 0; i < pids.size(); ++i) {
      if (gone[i]) continue;
      const std::optional<ProcStatus> status = reap_run(pids[i], killed);
      if (!status) continue;
      if (statuses) (*statuses)[i] = *status;
      gone[i] = true;
      --left;
    }
    if (left > 0 && !killed) ::nanosleep(&pause, nullptr);
  }
}

// Waits for a child of spawn_wait; a second signal while it runs stops it
// (the signal handler has sent its SIGTERM already).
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

// Opens path as file descriptor target in the child; false on a failure.
bool redirect_to(int target, const char* path, int flags) {
  if (!path) return true;
  int fd = ::open(path, flags | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return ::dup2(fd, target) == target;
}

// The largest file the child may write: past it a write ends the child
// (SIGXFSZ), or fails where the child ignores that signal.
bool bound_files(std::int64_t bytes) {
  if (bytes <= 0) return true;
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Where a child starts: the held directory dir (none: the manager's own)
// and, when not null, the directory name inside it.
struct Entry {
  int dir = kOwnDir;
  const char* name = nullptr;
};

Entry entry_of(const At& dir) {
  return {dir.dir, dir.name.empty() || dir.name == "." ? nullptr : dir.name.c_str()};
}

// Enters the child's directory: the manager's own needs nothing.
bool enter(const Entry& where) {
  if (where.dir != kOwnDir && ::fchdir(where.dir) != 0) return false;
  return !where.name || ::chdir(where.name) == 0;
}

// The child's side, between vfork and exec, on the manager's memory: only
// system calls, and nothing that returns. It dies with the tournament
// manager, in a process group of its own so that a Ctrl-C typed at the
// terminal reaches the manager only, with the stop signals at their
// defaults and none blocked, and enters its directory itself. Why it could
// not start is left in exec_error, which the manager reads once the child
// has exec'd or ended (vfork holds it until then). The spawn of the C
// library could enter the directory too, but neither ties the child to the
// manager's life nor bounds its files.
[[noreturn]] void become(char* const* args, const Redirect& redirect, Entry dir, pid_t parent,
                         volatile int* exec_error) {
  if (::setpgid(0, 0) != 0 || !die_with_parent()) {
    *exec_error = errno;
    ::_exit(127);
  }
  if (::getppid() != parent) ::_exit(127);
  struct sigaction defaults;
  std::memset(&defaults, 0, sizeof defaults);
  defaults.sa_handler = SIG_DFL;
  bool ready = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ready = ready && ::sigaction(sig, &defaults, nullptr) == 0;
  sigset_t none;
  sigemptyset(&none);
  if (ready && ::sigprocmask(SIG_SETMASK, &none, nullptr) == 0 && enter(dir) &&
      redirect_to(0, redirect.in, O_RDONLY) && redirect_to(1, redirect.out, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW) &&
      redirect_to(2, redirect.err, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW) &&
      (!redirect.err_to_out || ::dup2(1, 2) == 2) && bound_files(redirect.file_bytes))
    ::execvp(args[0], args);
  *exec_error = errno;
  ::_exit(127);
}

Started start(const std::vector<std::string>& argv, const Redirect& redirect, Entry dir) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  volatile int exec_error = 0;
  const pid_t parent = ::getpid();
  // No handler of the manager may run in the child: every signal waits
  // until the child has set its own.
  sigset_t all, before;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &before);
  // vfork, as posix_spawn does, so that a start costs no copy of the
  // manager's memory.
  const pid_t pid = ::vfork();
  if (pid == 0) become(args.data(), redirect, dir, parent, &exec_error);
  const int fork_error = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) return Started{-1, fork_error};
  add_running_child(pid);
  if (exec_error == 0) return Started{pid, 0};
  wait_child(pid);
  remove_running_child(pid);
  return Started{-1, exec_error};
}
}  // namespace

std::optional<ProcStatus> reap_run(int pid, bool block) {
  // Seen ended but left unreaped, so that its group's number is still its
  // own when the group is killed.
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  const int flags = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
  int seen;
  while ((seen = ::waitid(P_PID, static_cast<id_t>(pid), &info, flags)) < 0 && errno == EINTR && block) {
  }
  if (seen < 0 && errno == EINTR) return std::nullopt;
  if (seen == 0 && info.si_pid == 0) return std::nullopt;
  if (seen == 0) signal_groups({pid}, SIGKILL);
  int status = 0;
  pid_t reaped;
  while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  remove_running_child(pid);
  forget_child(pid);
  return reaped < 0 ? wait_failed() : decode(status);
}

ProcStatus spawn_wait(const std::vector<std::string>& argv, const Redirect& redirect) {
  const Started child = start(argv, redirect, Entry{});
  if (child.pid < 0) {
    ProcStatus failed;
    failed.error = child.error;
    return failed;
  }
  ProcStatus status = wait_child(child.pid);
  remove_running_child(child.pid);
  return status;
}

Started spawn_async(const std::vector<std::string>& argv, const Redirect& redirect, const At& dir) {
  const Started child = start(argv, redirect, entry_of(dir));
  if (child.pid > 0) watch_child(child.pid);
  return child;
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
