// Starting outside programs and waiting for them.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct ProcStatus {
  bool started = false;   // the program could be started
  bool exited = false;    // it ended by exit (not by a signal)
  int code = 0;           // exit status when exited
  int signal = 0;         // signal number when killed
  int error = 0;          // errno when it could not be started
  bool ok() const { return started && exited && code == 0; }
};

// Standard stream of a child: inherited, or a file the parent opens.
struct Redirect {
  const char* in = nullptr;
  const char* out = nullptr;   // created or emptied
  const char* err = nullptr;
};

// Starts argv[0] (searched on PATH) with the given redirections, no shell,
// and waits for it.
ProcStatus spawn_wait(const std::vector<std::string>& argv, const Redirect& redirect);
// A child started without waiting: its pid, or -1 with the reason.
struct Started {
  int pid = -1;
  int error = 0;
};
// Starts argv[0] in directory dir without waiting.
Started spawn_async(const std::vector<std::string>& argv, const Redirect& redirect, const std::string& dir);
// Waits for one of the children started with spawn_async; pid -1 when
// there is none, or when a second signal asks for the abort.
struct Reaped {
  int pid = -1;
  ProcStatus status;
};
Reaped wait_any();
// Stops children started with spawn_async and reaps them: SIGTERM to each
// one's process group first, so that a launcher can end what it started on
// another machine, again every second to those still there, and SIGKILL to
// those still there kStopGraceSeconds later.
inline constexpr int kStopGraceSeconds = 5;
void stop_children(const std::vector<int>& pids);
// Stops every child still running, the same way (the abort exit).
void stop_running_children();
// Waits for the child pid started with spawn_async, at most timeout_ms, and
// less when a signal comes or, with keys set, when a key is waiting on
// standard input: its status once it has ended, otherwise nothing.
std::optional<ProcStatus> wait_child_for(int pid, int timeout_ms, bool keys);
// The same for any child: the one that ended; pid -1 when there is none to
// wait for; nothing when the time is up.
std::optional<Reaped> wait_any_for(int timeout_ms, bool keys);
// Processors online, at least 1.
int processors();
// Runs one shell command line and waits for it.
ProcStatus run_shell(const std::string& line);
}  // namespace platform
