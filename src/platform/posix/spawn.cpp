// Child processes without a shell: fork and exec, with the redirections made
// in the child.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

// Opens path as file descriptor target in the child; false on a failure.
bool redirect_to(int target, const char* path, int flags) {
  if (!path) return true;
  int fd = ::open(path, flags | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return ::dup2(fd, target) == target;
}

// The child's side, between vfork and exec, on the manager's memory: only
// system calls, and nothing that returns. It dies with the tournament
// manager (a manager killed outright leaves no engine running), in a
// process group of its own so that a Ctrl-C typed at the terminal reaches
// the manager only, with the stop signals at their defaults and none
// blocked. Why it could not start is left in exec_error, which the manager
// reads once the child has exec'd or ended (vfork holds it until then).
[[noreturn]] void become(char* const* args, const Redirect& redirect, const char* dir, pid_t parent,
                         volatile int* exec_error) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  struct sigaction defaults;
  std::memset(&defaults, 0, sizeof defaults);
  defaults.sa_handler = SIG_DFL;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if ((!dir || ::chdir(dir) == 0) && redirect_to(0, redirect.in, O_RDONLY) &&
      redirect_to(1, redirect.out, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW) &&
      redirect_to(2, redirect.err, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW))
    ::execvp(args[0], args);
  *exec_error = errno;
  ::_exit(127);
}

Started start(const std::vector<std::string>& argv, const Redirect& redirect, const char* dir) {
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

std::optional<Reaped> wait_any_for(int timeout_ms, bool keys) {
  // There is no descriptor for "any child": it looks again every few
  // milliseconds, and at once when a key comes.
  const bool watch = keys && ::isatty(STDIN_FILENO);
  for (int waited = 0;; waited += 10) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      remove_running_child(pid);
      return Reaped{pid, decode(status)};
    }
    if (pid < 0 && errno != EINTR) return Reaped{};
    if (waited >= timeout_ms || abort_requested()) return std::nullopt;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, watch ? 1 : 0, std::min(10, timeout_ms - waited)) > 0) return std::nullopt;
  }
}

void stop_children(const std::vector<int>& pids) { stop(pids); }

void stop_running_children() { stop(running_children()); }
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
  if (ended == 0 || (ended < 0 && errno == EINTR)) {
    // A second signal stops the run, as in wait_child.
    if (!abort_requested()) return std::nullopt;
    std::vector<ProcStatus> statuses;
    stop({pid}, &statuses);
    return statuses.front();
  }
  remove_running_child(pid);
  return ended < 0 ? wait_failed() : decode(status);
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
