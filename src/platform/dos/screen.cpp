// The DOS console on this host: ANSI control sequences on standard output,
// keys read one at a time without echo from standard input.
#include "platform/screen.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>


namespace {
bool raw_tried = false;
bool raw_set = false;
termios saved{};

void restore_terminal() {
  if (raw_set) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

// Single keys without echo, set up on the first key operation and undone
// at exit; only when the keys come from a terminal.
void raw_keys() {
  if (raw_tried) return;
  raw_tried = true;
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  raw_set = true;
  std::atexit(restore_terminal);
}

bool key_waiting() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

// One key, waiting for it; -1 at the end of the input.
int read_key() {
  unsigned char ch;
  return ::read(STDIN_FILENO, &ch, 1) == 1 ? ch : -1;
}

void emit(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}
}  // namespace

namespace console {
void start() { clear(); }
// The console is always the screen.
bool drawing() { return true; }
void leave() {}
void say(const char* text) { emit(text); }
void clear() { emit("\x1b[2J\x1b[H"); }

void print(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

void move(int row, int col) {
  std::printf("\x1b[%d;%dH", row + 1, col + 1);
  std::fflush(stdout);
}

void clear_to_eol() { emit("\x1b[K"); }
void refresh() {}

int wait_key() {
  raw_keys();
  std::fflush(stdout);
  return read_key();
}

int read_char() { return wait_key(); }
void keys_nonblocking() {}

int poll_key() {
  raw_keys();
  return key_waiting() ? read_key() : -1;
}

// No key is read ahead: the engine runs while the program waits.
int peek_key() { return -1; }

// The console shows the results file's own text.
void show_standings(const std::vector<std::string>& lines) {
  clear();
  move(0, 0);
  for (const auto& line : lines) std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

// The line is drawn before each run instead, and only when the engine
// copy draws no display of its own.
void show_progress(long, long, const std::string&) {}

// The engine copy's output has the rows below the standings.
bool has_time_row() { return false; }
void show_time_row(const std::string&) {}

void before_run(long current, long total, bool engine_draws, bool face2face) {
  if (!engine_draws) {
    move(20, 0);
    print("In corso: Match %ld su %ld", current, total);
    clear_to_eol();
  } else {
    move(face2face ? 16 : 15, 0);
  }
}
}  // namespace console
