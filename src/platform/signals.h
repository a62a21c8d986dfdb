// Ctrl-C, kill and a closed terminal. Before the tournament loop such a
// signal ends the program with the terminal restored (status -1); during
// the loop the first one asks for a save, as the S key does, and a second
// one stops the engine runs in progress.
#pragma once
#include <vector>

namespace platform {
// Installed first thing, before the screen starts; a broken pipe then
// fails the write instead of ending the process.
void install_signal_handlers();
// The text that takes a terminal out of screen mode (sent by the handler).
void set_terminal_reset(const char* text);
// From here on signals are requests to the tournament loop.
void enter_tournament_loop();
// A save was asked for by a signal.
bool stop_requested();
// A second signal came while the save was pending.
bool abort_requested();
// The terminal that standard output writes to hung up: what is written
// there from now on is lost, which fails nothing.
bool terminal_gone();
// The children running, so that an abort can stop them.
void add_running_child(int pid);
void remove_running_child(int pid);
std::vector<int> running_children();
// Keeps signals out while a file is written and renamed into place.
void hold_signals();
void release_signals();
}  // namespace platform
