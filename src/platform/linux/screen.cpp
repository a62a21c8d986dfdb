// Screen and keys through ncurses.
#include "platform/screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/signals.h"

namespace {
bool started = false;
bool plain = false;   // standard output is no terminal: texts as they are, no screen
std::string pending;  // standard output held back while the screen is on
int held_key = -1;    // read ahead by peek_key, for the next poll_key
// What the screen shows during the run, drawn again after the standings
// clear it and when the terminal changes size.
std::vector<std::string> standings;
std::string progress_text;
std::string time_text;

// The rows come from the terminal's size. From 25 rows on, the standings'
// layout as it always was: the progress line on row 23, the time row on
// row 24. A shorter screen keeps its last two rows for them, the standings
// giving up robot rows; with fewer than three rows the time row goes.
struct Layout {
  int progress;
  int time;  // -1: no time row
  int cols;
};

Layout layout() {
  const int rows = getmaxy(stdscr), cols = getmaxx(stdscr);
  if (rows >= 25) return {23, 24, cols};
  if (rows >= 3) return {rows - 2, rows - 1, cols};
  return {rows - 1, -1, cols};
}

// Text on one row, cut at the screen's width rather than wrapped onto the
// rows below.
void put_row(int row, int col, const std::string& text, int cols) {
  if (row < 0 || col >= cols) return;
  std::string line = text;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  ::move(row, col);
  addnstr(line.c_str(), cols - col);
  clrtoeol();
}

// The bottom rows, both from column 1.
void draw_row(int row, const std::string& text) {
  if (!text.empty()) put_row(row, 1, text, layout().cols);
}

// The standings from the top, as many rows as fit above the progress line.
void draw_all() {
  const Layout at = layout();
  ::clear();
  for (std::size_t i = 0; i < standings.size() && static_cast<int>(i) < at.progress; ++i)
    put_row(static_cast<int>(i), 0, standings[i], at.cols);
  draw_row(at.progress, progress_text);
  draw_row(at.time, time_text);
}

// Whether a line end was left out at the bottom row (put_text).
bool line_end_held = false;

// Text at the cursor, as printw writes it, but a text that goes past the
// bottom row scrolls the screen, so that its end (a key prompt) stays in
// sight on a short terminal. A line end on the bottom row waits for the
// next text: alone it would only scroll the top of a page that fits away.
void put_text(const char* text) {
  scrollok(stdscr, TRUE);
  for (const char* c = text; *c; ++c) {
    if (line_end_held) waddch(stdscr, '\n');
    line_end_held = *c == '\n' && getcury(stdscr) == getmaxy(stdscr) - 1;
    if (!line_end_held) waddch(stdscr, static_cast<unsigned char>(*c));
  }
  scrollok(stdscr, FALSE);
}

// Under 80 columns the standings' rows are cut: said once, before the screen
// starts, so that the line stays on the normal terminal.
void warn_narrow() {
  struct winsize size;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_col < 80)
    platform::explain("il terminale ha %d colonne: le righe della classifica (80) sono tagliate", size.ws_col);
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
  if (term && *term) warn_narrow();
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
  if (!started) return;
  line_end_held = false;
  ::clear();
}

void print(const char* fmt, ...) {
  if (!started && !plain) return;
  va_list ap;
  va_start(ap, fmt);
  if (started) {
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, ap);
    put_text(text);
  } else {
    std::vprintf(fmt, ap);
  }
  va_end(ap);
}

void move(int row, int col) {
  if (!started) return;
  line_end_held = false;
  ::move(row, col);
}

void clear_to_eol() {
  if (started) clrtoeol();
}

void refresh() {
  if (started) ::refresh();
}

int wait_key() {
  if (!started) return std::getchar();
  int key;
  while ((key = getch()) == KEY_RESIZE) {
  }
  return key;
}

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
  // A new size of the terminal is no key: the screen is drawn again to it.
  while (held_key < 0) {
    const int key = wgetch(stdscr);
    if (key == ERR) break;
    if (key == KEY_RESIZE) {
      draw_all();
      ::refresh();
      continue;
    }
    held_key = key;
  }
  return held_key;
}

void show_standings(const std::vector<std::string>& rows) {
  if (!started) return;
  standings = rows;
  draw_all();
}

void show_progress(long current, long total, const std::string& after) {
  if (!started) return;
  progress_text = "In corso: Match " + std::to_string(current) + " su " + std::to_string(total) + after;
  draw_row(layout().progress, progress_text);
  ::refresh();
}

bool has_time_row() { return started; }

void show_time_row(const std::string& text) {
  if (!started) return;
  time_text = text;
  draw_row(layout().time, time_text);
  ::refresh();
}

// The engine draws nothing on this screen.
void before_run(long, long, bool, bool) {}
}  // namespace console
