// Screen and keys through ncurses.
#include "platform/screen.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/exit.h"
#include "platform/signals.h"

namespace {
bool started = false;
bool plain = false;   // standard output is no terminal: texts as they are, no screen
std::string pending;  // standard output held back while the screen is on
int held_key = -1;    // read ahead by peek_key, for the next poll_key
// What the last two rows show, drawn again after the standings clear them.
std::string progress_text;
std::string time_text;

// The bottom rows: the progress line on row 23, the time row on row 24,
// both from column 1.
void draw_row(int row, const std::string& text) {
  if (text.empty()) return;
  ::move(row, 1);
  printw("%s", text.c_str());
  clrtoeol();
}
}  // namespace

namespace console {
void start() {
  if (!::isatty(STDOUT_FILENO)) {
    plain = true;
    return;
  }
  // newterm, unlike initscr, lets a missing terminal be reported as the
  // program reports every failure.
  const char* term = std::getenv("TERM");
  if (!term || !*term || !newterm(nullptr, stdout, stdin)) {
    std::printf("\nTerminale non disponibile: per i batch usare -q\n");
    platform::quit_process(-1);
  }
  cbreak();
  noecho();
  clear();
  curs_set(0);
  started = true;
  // What a signal handler sends to leave screen mode without curses.
  std::string reset;
  for (const char* cap : {"rmcup", "cnorm", "sgr0"}) {
    const char* text = tigetstr(cap);
    if (text && text != reinterpret_cast<const char*>(-1)) reset += text;
  }
  platform::set_terminal_reset(reset.c_str());
}

void leave() {
  if (!started) return;
  endwin();
  started = false;
  platform::set_terminal_reset(nullptr);
  std::fputs(pending.c_str(), stdout);
  pending.clear();
  std::fflush(stdout);
}

bool drawing() { return started; }

void say(const char* text) {
  if (started)
    pending += text;
  else
    std::fputs(text, stdout);
}

void clear() {
  if (started) ::clear();
}

void print(const char* fmt, ...) {
  if (!started && !plain) return;
  va_list ap;
  va_start(ap, fmt);
  if (started)
    vw_printw(stdscr, fmt, ap);
  else
    std::vprintf(fmt, ap);
  va_end(ap);
}

void move(int row, int col) {
  if (started) ::move(row, col);
}

void clear_to_eol() {
  if (started) clrtoeol();
}

void refresh() {
  if (started) ::refresh();
}

int wait_key() { return started ? getch() : std::getchar(); }

int read_char() { return std::getchar(); }

void keys_nonblocking() {
  if (started) nodelay(stdscr, TRUE);
}

int poll_key() {
  const int key = peek_key();
  held_key = -1;
  return key;
}

int peek_key() {
  if (!started) return -1;
  if (held_key < 0) {
    const int key = wgetch(stdscr);
    if (key != ERR) held_key = key;
  }
  return held_key;
}

void show_standings(const std::vector<std::string>& rows) {
  if (!started) return;
  ::clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ::move(static_cast<int>(i), 0);
    printw("%s", rows[i].c_str());
  }
  draw_row(23, progress_text);
  draw_row(24, time_text);
}

void show_progress(long current, long total) {
  if (!started) return;
  progress_text = "In corso: Match " + std::to_string(current) + " su " + std::to_string(total);
  draw_row(23, progress_text);
  ::refresh();
}

bool has_time_row() { return started; }

void show_time_row(const std::string& text) {
  if (!started) return;
  time_text = text;
  draw_row(24, time_text);
  ::refresh();
}

// The engine draws nothing on this screen.
void before_run(long, long) {}
}  // namespace console
