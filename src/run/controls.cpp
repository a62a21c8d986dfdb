#include "run/controls.h"

#include "core/places.h"
#include "platform/engine_copy.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/archive.h"
#include "results/match_log.h"
#include "results/refresh.h"
#include "results/standings.h"
#include "run/checkpoint.h"
#include "run/time_row.h"
#include "text/words.h"

ExitMode exitmode = ExitMode::playing;

namespace {

void act_on(int request) {
  if (request == 'S' || request == 's') exitmode = ExitMode::save;
  if (request == 'Q' || request == 'q') exitmode = ExitMode::quit;
}

// A remote command file: the standings are refreshed, then "save" or
// "quit" act. Returns whether the file was there.
bool remote_command(const std::string& path, bool remove_after, Count k) {
  if (!platform::readable(path)) return false;
  aggiorna(k);
  std::string word = read_command_word(path);
  if (remove_after) platform::remove_file(path);
  if (word == "save") exitmode = ExitMode::save;
  if (word == "quit") exitmode = ExitMode::quit;
  return true;
}

void key_request(Count k) {
  int key = console::poll_key();
  if (key < 0) return;
  aggiorna(k);
  act_on(key);
}

}  // namespace

void poll(Count k) {
  // Ctrl-C, kill or a closed terminal: a save, as the S key asks for.
  if (platform::stop_requested()) {
    aggiorna(k);
    exitmode = ExitMode::save;
    return;
  }
  bool found = remote_command(kCommandFiles[0], true, k) || remote_command(kCommandFiles[1], false, k);
  // The DOS build looks at the keyboard in every poll, unless told to quit;
  // the Linux one when no command file was there and a screen is on.
  if (build::dos ? exitmode != ExitMode::quit : !found && !ts.quiet) key_request(k);
  show_time();
}

void show_progress(Count k) {
  if (ts.quiet) return;
  console::show_progress(ts.bias + ts.c + 1, ts.bias + static_cast<long>(k));
}

void close_tournament(Count k, bool complete) {
  close_log();
  finale(complete ? 0 : k);
  // After the final results: a failure there keeps the archive in the save file.
  close_archive();
  // What the tournament made in its directory, and then the directory.
  for (const char* made : {platform::kReportFile, "cmnd", "cmnd.new"}) platform::remove_file(made);
  platform::discard_engine();
  for (int i = 0; i < ts.numrob; ++i) platform::remove_robot_entry("", ts.srob[i]);
  leave_tournament_dir();
  if (exitmode != ExitMode::save) drop_checkpoint();
  remove_tournament_dir();
  platform::quit_process(0);
}

std::string read_command_word(const std::string& path) {
  std::string word;
  if (platform::FilePtr fp{platform::open_command_file(path)}) read_word(fp.get(), word, kCommandWordChars);
  return word;
}
