// The save file: writing it on request and reading it back on resume.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/page_stats.h"

// The first steps of a resume: discard -m, -r, -x, -t and the round sums
// and check the type; nothing, or why the save file cannot be resumed.
std::optional<Failure> start_resume(TournamentState& s, RoundSums& rounds, std::FILE* fp);
// Fields 5 on: the remaining entries, the score table, the done count and
// the option lines, the sums of a tournament in rounds into rounds. Every
// value is checked: the count of the entries left, or the fault with its line.
Found<Count> read_saved_rest(TournamentState& s, RoundSums& rounds, std::FILE* fp);
// The whole save file, fields 1 on, from its first line: the count of the
// entries left, or the fault with its line.
Found<Count> read_save_file(TournamentState& s, RoundSums& rounds, std::FILE* fp);
// The same, read for a resume, the robots of the command file that it
// leaves out named at the exit.
Found<Count> resume_save_file(TournamentState& s, RoundSums& rounds, std::FILE* fp);
// What a save file describes: how many entries of this run were completed,
// and the score table and the lengths of the log and of the archive as they
// stood then.
struct Played {
  Count done = 0;
  std::array<std::array<std::int32_t, 3>, kMaxRobots> data{};
  long long log_bytes = -1;      // -1 without a log
  long long archive_bytes = -1;  // -1 without an archive
  // In rounds: the combination of the last entry completed, and its runs.
  std::uint32_t set = 0;
  SetSums sums;
};
// The tournament as it stands once the current entry c is completed, with
// the lengths of the outputs held and their last round sums.
Played played_now(const TournamentState& s, const HeldOutputs& held);
// The same with done entries of the table completed.
Played played_at(const TournamentState& s, const HeldOutputs& held, Count done);
// Writes the save file, from the start directory, for the k entries of this
// run as played describes them, after syncing the archive and the log held
// and with their round sums and session; when it cannot, the cause
// ("path: reason").
std::string write_save_file(const TournamentState& s, HeldOutputs& held, Count k, const Played& played);
// From the tournament directory: the save file of played, or the failure
// "Errore nel salvataggio!" and its cause.
std::optional<Failure> save_played(const TournamentState& s, HeldOutputs& held, Count k, const Played& played);
// A save request, after the current entry: the save file and its message
// on the screen, or the failure "Errore nel salvataggio!".
std::optional<Failure> save(const TournamentState& s, HeldOutputs& held, Count k);
