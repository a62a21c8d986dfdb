// The console: screen start and end, output at the cursor, keys, and the
// tournament's two displays: the progress line and the standings.
#pragma once
#include <string>
#include <vector>

namespace console {
// Starts screen mode: single keys, no echo, hidden cursor, cleared screen.
// The Linux build draws a screen only on a terminal: with standard output
// going elsewhere it starts no screen library, and the texts written with
// print go to standard output as they are (plain mode).
void start();
// Whether a screen is drawn: false in quiet and in plain mode.
bool drawing();
// Leaves screen mode before a fatal message or the final standings.
void leave();
// Writes text to standard output; while screen mode is on, the text waits
// until it ends, so that it lands on the normal terminal.
void say(const char* text);
void clear();
void print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Cursor position, both counted from 0.
void move(int row, int col);
void clear_to_eol();
void refresh();
// Blocking key read through the screen (the banner screen).
int wait_key();
// One character from standard input (help pages and questions).
int read_char();
// Makes poll_key return at once from now on.
void keys_nonblocking();
// A key if one is waiting, otherwise -1; a key held by peek_key first.
int poll_key();
// The key the next poll_key will give: the one held, or one read now and
// held; -1 when none is waiting.
int peek_key();

// The standings text, one line (with its line end) a row from the top.
void show_standings(const std::vector<std::string>& rows);
// "In corso: Match current su total" on the progress line of the screen,
// and after it, when given, what the tournament adds (its round).
void show_progress(long current, long total, const std::string& after = {});
// Whether the screen has the time row below the progress line; the DOS
// console, where the engine copy writes its own output, has none.
bool has_time_row();
// The time row's text, kept there (also across a redraw of the standings).
void show_time_row(const std::string& text);
// Before each engine run: the DOS engine copy draws its own display from a
// fixed row (lower down for two robots), and an engine it could not patch
// (engine_draws false) gets the progress line.
void before_run(long current, long total, bool engine_draws, bool face2face);
}  // namespace console
