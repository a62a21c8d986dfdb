// Checkpoints: while the tournament plays, its save file is rewritten with
// the entries completed so far, so that a crash, a kill or a failure costs
// at most the last seconds and the runs in flight. Each step that writes
// returns its failure ("Errore nel salvataggio!").
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/sink.h"
#include "setup/savefile.h"

// The checkpoints' progress as this run has kept it so far, and its
// journal, open from the start directory; main owns it for the whole run.
class Checkpoints {
 public:
  Checkpoints() = default;
  Checkpoints(const Checkpoints&) = delete;
  Checkpoints& operator=(const Checkpoints&) = delete;
  ~Checkpoints();

  Count entries = 0;       // of this run
  Played last;             // as the last completed entry left the tournament
  bool completed = false;  // an entry of this run has been completed
  Count saved_done = 0;    // entries completed as the save file and its journal say
  std::chrono::steady_clock::time_point synced;
  int journal = -1;             // the journal
  long long journal_bytes = 0;  // its length
  long long base_bytes = 0;     // of the save file it continues
  std::string pending;          // lines of the entries completed since the last checkpoint
};

// Before the first entry of a run of k entries of tournament t, which the
// abort exit then keeps in its save file with the outputs held (main's,
// which outlive every exit), from cp, which must outlive the run too.
std::optional<Failure> start_checkpoints(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k);
// After each completed entry: the save file after the first entry, then at
// most once per interval and at every refresh (when refresh is true), after
// held's archive and log have gone to the disk. The tournament directory is
// looked at here too.
std::optional<Failure> entry_completed(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k, bool refresh);
// A tournament in rounds starts another round of k entries, its table
// built: the save file of it, with none of its entries played yet.
std::optional<Failure> round_checkpoint(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k);
// At a complete end, from the tournament directory, before anything is
// closed: the save file of the finished tournament, with no entry left,
// unless the last one says so already. A kill during the end then leaves a
// tournament that plays nothing when it is started again.
std::optional<Failure> finish_checkpoints(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k);
// A save request after the current entry: the save file now, and nothing
// rewrites it from then on.
std::optional<Failure> save_requested(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k);
// At a normal end or a quit, from the start directory: the save file is no
// longer needed.
void drop_checkpoint(const TournamentState& t);
// The checkpoints as a sink of the player's events: every entry ended (a
// save request's save file), every round started, and the finished
// tournament's at its end; held's archive and log go to the disk before the
// journal counts them.
std::unique_ptr<Sink> checkpoint_sink(Checkpoints& cp, const TournamentState& t, HeldOutputs& held);
