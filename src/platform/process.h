// Starting outside programs and waiting for them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {
struct ProcStatus {
  bool started = false;   // the program could be started
  bool exited = false;    // it ended by exit (not by a signal)
  int code = 0;           // exit status when exited
  int signal = 0;         // signal number when killed
  int error = 0;          // errno when it could not be started
  bool over_time = false;  // stopped for lasting past its time limit
  bool over_size = false;  // ended for writing past its file bound
  bool ok() const { return started && exited && code == 0 && !over_time && !over_size; }
};

// Standard stream of a child: inherited, or a file the parent opens.
struct Redirect {
  const char* in = nullptr;
  const char* out = nullptr;   // created or emptied
  const char* err = nullptr;
  bool err_to_out = false;      // the error output joins the output, in its order
  std::int64_t file_bytes = 0;  // the largest file the child may write; 0: no bound
};

// Starts argv[0] (searched on PATH) with the given redirections, no shell,
// in the manager's own directory, and waits for it.
ProcStatus spawn_wait(const std::vector<std::string>& argv, const Redirect& redirect);
// A child started without waiting: its pid, or -1 with the reason.
struct Started {
  int pid = -1;
  int error = 0;
};
// Starts argv[0] in directory dir without waiting, in a process group of
// its own: the child enters the directory itself (the name in the held
// directory, or the held directory when the name is empty or "."), so the
// manager's own directory never changes; the redirections' names are the
// child's, from there.
Started spawn_async(const std::vector<std::string>& argv, const Redirect& redirect, const At& dir);
// A child that has ended, once reaped.
struct Reaped {
  int pid = -1;
  ProcStatus status;
};
// Sleeps until one of the children started with spawn_async ends, a
// signal comes, timeout_ms have passed (-1: no limit) or, with keys set, a
// key is waiting on standard input. The child that ended, reaped after
// the rest of its process group has been killed (what the child started
// does not outlive it); pid -1 when none is running and there is no
// timeout; nothing otherwise (with none running it sleeps the timeout).
std::optional<Reaped> wait_children(int timeout_ms, bool keys);
// Stops children started with spawn_async and reaps them: SIGTERM to each
// one's process group first, so that a launcher can end what it started on
// another machine, again every second to those still there, and SIGKILL to
// those still there kStopGraceSeconds later. The program defines the grace
// (platform/stop_grace.cpp); the test build links a shorter one.
extern const int kStopGraceSeconds;
void stop_children(const std::vector<int>& pids);
// Stops every child still running, the same way (the abort exit).
void stop_running_children();
// Processors online, at least 1.
int processors();
// Runs one shell command line and waits for it.
ProcStatus run_shell(const std::string& line);
}  // namespace platform
