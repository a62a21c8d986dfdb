// The children of both builds on this host: a child dies with the manager
// (PR_SET_PDEATHSIG), and the wait for the children sleeps on a descriptor
// of each (pidfd), so that the kernel wakes it when one ends, when a key
// comes or when a signal arrives; a kernel without pidfd is looked at
// often instead. The DOS layer runs here too, and its interpreter's
// children are the host's.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/children.h"
#include "platform/explain.h"

namespace platform {
namespace {
struct Watched {
  int pid = -1;
  int fd = -1;  // -1 where the kernel gave no descriptor
};

// The children of spawn_async not yet reaped.
struct Children {
  std::vector<Watched> watched;
};
Children children;

// A child without a descriptor (a kernel before 5.3, or none left) is
// looked at this often.
constexpr int kBlindLookMs = 10;

// The first watched child that has ended, reaped; the children whose
// descriptor did not wake are not asked.
std::optional<Reaped> first_ended(const std::vector<pollfd>& fds) {
  for (const Watched& w : std::vector<Watched>(children.watched)) {
    const auto at = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == w.fd; });
    if (w.fd >= 0 && (at == fds.end() || at->revents == 0)) continue;
    if (const std::optional<ProcStatus> status = reap_run(w.pid, false)) return Reaped{w.pid, *status};
  }
  return std::nullopt;
}
}  // namespace

bool die_with_parent() { return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0; }

void watch_child(int pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0 && errno != ENOSYS)
    explain("processo %d: nessun descrittore (pidfd_open): %s", pid, std::strerror(errno));
  children.watched.push_back({pid, fd});
}

void forget_child(int pid) {
  auto& watched = children.watched;
  for (auto it = watched.begin(); it != watched.end();)
    if (it->pid == pid) {
      if (it->fd >= 0) ::close(it->fd);
      it = watched.erase(it);
    } else {
      ++it;
    }
}

std::optional<Reaped> wait_children(int timeout_ms, bool keys) {
  if (children.watched.empty() && timeout_ms < 0) return Reaped{};
  std::vector<pollfd> fds;
  bool blind = false;
  for (const Watched& w : children.watched) {
    if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
    blind = blind || w.fd < 0;
  }
  // Input that is no terminal (a file at its end) would wake it at once.
  if (keys && ::isatty(STDIN_FILENO)) fds.push_back({STDIN_FILENO, POLLIN, 0});
  const int wait_ms = blind && (timeout_ms < 0 || timeout_ms > kBlindLookMs) ? kBlindLookMs : timeout_ms;
  // A signal ends the wait early (EINTR), which is what the caller wants.
  if (::poll(fds.data(), fds.size(), wait_ms) < 0) {
    if (errno != EINTR) explain("attesa delle esecuzioni: %s", std::strerror(errno));
    return std::nullopt;
  }
  if (children.watched.empty()) return std::nullopt;
  return first_ended(fds);
}
}  // namespace platform
