// Screen and keys through ncurses.
#include "platform/screen.h"

#include <curses.h>
#include <term.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/exit.h"
#include "platform/signals.h"

namespace {
bool started = false;
std::string pending;  // standard output held back while the screen is on
}

namespace console {
void start() {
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
  if (!started) return;
  va_list ap;
  va_start(ap, fmt);
  vw_printw(stdscr, fmt, ap);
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
  if (!started) return -1;
  int key = wgetch(stdscr);
  return key == ERR ? -1 : key;
}

void show_standings(const std::vector<std::string>& rows) {
  clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    move(static_cast<int>(i), 0);
    print("%s", rows[i].c_str());
  }
}

void show_progress(long current, long total) {
  move(23, 1);
  print("In corso: Match %ld su %ld", current, total);
  refresh();
}

// The engine draws nothing on this screen.
void before_run(long, long) {}
}  // namespace console
