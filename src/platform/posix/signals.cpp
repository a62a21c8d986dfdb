// Signal handling on a POSIX host. The handlers only note the request, ask
// the children to stop or, before the loop, restore the terminal and end
// the process: nothing that is unsafe inside a handler.
#include "platform/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
volatile sig_atomic_t in_loop = 0;
volatile sig_atomic_t requests = 0;
volatile sig_atomic_t hung_up = 0;
bool output_terminal = false;  // standard output is a terminal
// Room for every engine run in flight and the one sequential child.
volatile sig_atomic_t children[80] = {};
bool have_termios = false;
struct termios saved_termios;
char reset_text[256] = "";
std::size_t reset_length = 0;
sigset_t stop_signals;

void on_signal(int sig) {
  if (!in_loop) {
    if (reset_length) (void)!::write(STDOUT_FILENO, reset_text, reset_length);
    if (have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    ::_exit(255);
  }
  // A closed terminal hangs up twice, once from the kernel and once from
  // the shell passing it on to its job: a hang-up only ever asks for the
  // save, however many come; a second Ctrl-C or kill still asks for more.
  if (sig == SIGHUP) {
    hung_up = 1;
    if (requests == 0) requests = 1;
    return;
  }
  if (requests < 2) requests = requests + 1;
  // A second one ends the children; SIGTERM first, so that a launcher can
  // end its job; the loop sends SIGKILL after the grace.
  if (requests >= 2)
    for (auto pid : children)
      if (pid > 0) ::kill(-pid, SIGTERM);
}
// A write to a closed pipe fails with EPIPE and is handled as any failed
// write. Caught rather than ignored: the programs started get SIGPIPE back.
void on_broken_pipe(int) {}
}  // namespace

namespace platform {
void install_signal_handlers() {
  if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_termios) == 0) have_termios = true;
  output_terminal = ::isatty(STDOUT_FILENO);
  sigemptyset(&stop_signals);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    sigaddset(&action.sa_mask, sig);
    sigaddset(&stop_signals, sig);
  }
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
  action.sa_handler = on_broken_pipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
}

void set_terminal_reset(const char* text) {
  reset_length = 0;
  if (!text) return;
  std::size_t n = std::strlen(text);
  if (n >= sizeof reset_text) return;
  std::memcpy(reset_text, text, n);
  reset_length = n;
}

void enter_tournament_loop() { in_loop = 1; }

bool stop_requested() { return requests >= 1; }

bool abort_requested() { return requests >= 2; }

bool terminal_gone() { return hung_up && output_terminal; }

void add_running_child(int pid) {
  for (auto& slot : children)
    if (slot == 0) {
      slot = pid;
      return;
    }
}

void remove_running_child(int pid) {
  for (auto& slot : children)
    if (slot == pid) slot = 0;
}

std::vector<int> running_children() {
  std::vector<int> pids;
  for (auto pid : children)
    if (pid > 0) pids.push_back(pid);
  return pids;
}

void hold_signals() { ::sigprocmask(SIG_BLOCK, &stop_signals, nullptr); }

void release_signals() { ::sigprocmask(SIG_UNBLOCK, &stop_signals, nullptr); }
}  // namespace platform
