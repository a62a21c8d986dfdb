// One pass per match-table entry, each of rep engine runs, each run
// followed by its report and a look for a request.
#include "run/loop.h"

#include <cstdio>

#include "platform/engine_copy.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/match_log.h"
#include "results/report.h"
#include "results/standings.h"
#include "run/engine.h"
#include "run/parallel.h"
#include "setup/savefile.h"
#include "setup/words.h"

char exitmode = kPlaying;

namespace {

void act_on(int request) {
  if (request == 'S' || request == 's') exitmode = kSave;
  if (request == 'Q' || request == 'q') exitmode = kQuit;
}

// A remote command file: the standings are refreshed, then "save" or
// "quit" act. Returns whether the file was there.
bool remote_command(const std::string& path, bool remove_after, Count k) {
  if (!platform::readable(path)) return false;
  aggiorna(k);
  std::string word = read_command_word(path);
  if (remove_after) platform::remove_file(path);
  if (word == "save") exitmode = kSave;
  if (word == "quit") exitmode = kQuit;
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
    exitmode = kSave;
    return;
  }
  bool found = remote_command("cmnd", true, k) ||
               remote_command(std::string(build::parent) + "cmnd", false, k);
  if constexpr (build::dos) {
    // The DOS build looks at the keyboard in every poll, unless told to quit.
    if (exitmode != kQuit) key_request(k);
  } else if (!found && !ts.quiet) {
    key_request(k);
  }
}

void show_progress(Count k) {
  if (ts.quiet || build::dos) return;
  console::move(23, 1);
  console::print("In corso: Match %ld su %ld", static_cast<long>(ts.bias + ts.c + 1),
                static_cast<long>(ts.bias + static_cast<long>(k)));
  console::refresh();
}

void close_tournament() {
  close_log();
  finale();
  platform::remove_file("L");
  platform::discard_engine();
  for (int i = 0; i < ts.numrob; ++i) platform::remove_robot_entry("", ts.srob[i]);
  platform::change_dir("..");
  platform::remove_dir(ts.dirstring);
  platform::quit_process(0);
}

std::string read_command_word(const std::string& path) {
  std::string word;
  if (platform::FilePtr fp{platform::open_file(path, "rt")}) read_word(fp.get(), word, kCommandWordChars);
  return word;
}

void play(Count k) {
  if constexpr (!build::dos) {
    if (ts.jobs > 1) play_parallel(k);
  }
  // The DOS engine copy writes its own display from this row on.
  if constexpr (build::dos) console::move(ts.f2f ? 16 : 15, 0);
  for (ts.c = 0; static_cast<Count>(ts.c) < k; ++ts.c) {
    show_progress(k);
    for (Int rp = 0; rp < ts.rep; ++rp) {
      engine_run(ts.c, k);
      if (ts.f2f)
        analisif2f();
      else
        analisi();
      if (exitmode == kPlaying) {
        poll(k);
        if (exitmode == kQuit) break;
      }
    }
    if (exitmode == kSave) save(k);
    if (exitmode != kPlaying) break;
    if ((ts.c + 1) % ts.matches == 0) aggiorna(k);
  }
  close_tournament();
}
