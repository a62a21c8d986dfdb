// A checkpoint writes the save file whole only now and then: after the
// first entry of a run, and when the journal has grown past it. In between,
// each checkpoint appends the lines of the entries completed since the
// last one to the journal (setup/journal.h), so that what a checkpoint
// writes does not grow with the entries left. The archive, the log and the
// journal go to the disk at most once an interval.
#include "run/checkpoint.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "core/places.h"
#include "model/failure.h"
#include "model/settings.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/records.h"
#include "results/held_outputs.h"
#include "setup/journal.h"
#include "setup/savefile.h"
#include "setup/startup.h"

namespace {
using Clock = std::chrono::steady_clock;

bool on(const TournamentState& t) { return checkpoint_interval(t) > 0; }

Failure journal_failed(const TournamentState& t) {
  return Failure{"Errore nel salvataggio!\n", journal_file_name(t.dirstring) + ": " + std::strerror(errno)};
}

// Called by the abort exit, from the start directory.
void keep_on_abort(const Checkpoints& cp, const TournamentState& t, HeldOutputs& held) {
  if (!cp.completed) return;
  if (const std::string cause = write_save_file(t, held, cp.entries, cp.last); !cause.empty())
    platform::explain("%s", cause.c_str());
  else
    platform::explain("gli incontri completati sono salvati nel file %s", save_file_name(t.dirstring).c_str());
}

// The save file of everything completed, and an empty journal after it.
// Until the journal is emptied it names the save file before, so a kill
// in between costs nothing.
std::optional<Failure> write_base(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k) {
  if (const std::string cause = write_save_file(t, held, k, cp.last); !cause.empty()) return Failure{"Errore nel salvataggio!\n", cause};
  const std::string head = journal_head(save_file_fingerprint(t.dirstring, cp.base_bytes));
  if (!platform::cut_records(cp.journal, 0) || !platform::append_record(cp.journal, head)) return journal_failed(t);
  cp.journal_bytes = static_cast<long long>(head.size());
  cp.pending.clear();
  return std::nullopt;
}

// The archive and the log first: the journal's lines count what they hold.
std::optional<Failure> sync_all(const TournamentState& t, const HeldOutputs& held) {
  if (!held.archive.sync()) return Failure{"Errore nel salvataggio!\n", t.archive + ": " + std::strerror(errno)};
  held.log.sync();
  return std::nullopt;
}

std::optional<Failure> append_pending(Checkpoints& cp, const TournamentState& t, const HeldOutputs& held, bool sync) {
  if (sync)
    if (std::optional<Failure> failure = sync_all(t, held)) return failure;
  if (!platform::append_record(cp.journal, cp.pending)) return journal_failed(t);
  cp.journal_bytes += static_cast<long long>(cp.pending.size());
  cp.pending.clear();
  if (sync && !platform::sync_records(cp.journal)) return journal_failed(t);
  return std::nullopt;
}
}  // namespace

Checkpoints::~Checkpoints() {
  if (journal >= 0) platform::close_records(journal);
}

std::optional<Failure> start_checkpoints(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k) {
  cp.entries = k;
  if (!on(t)) return std::nullopt;
  on_abort([&cp, &t, &held] { keep_on_abort(cp, t, held); });
  // The user's alone, as the save file it continues: a resume counts its lines.
  cp.journal = platform::open_records(journal_file_name(t.dirstring), true, platform::Readers::owner);
  if (cp.journal < 0) return journal_failed(t);
  if (const std::string why = platform::distrust_records(cp.journal); !why.empty())
    return Failure{"Errore nel salvataggio!\n", journal_file_name(t.dirstring) + ": " + why};
  // A new tournament: whatever journal is left belongs to no save file.
  if (!platform::readable(save_file_name(t.dirstring)) && !platform::cut_records(cp.journal, 0)) return journal_failed(t);
  return std::nullopt;
}

std::optional<Failure> entry_completed(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k, bool refresh) {
  if (std::optional<Failure> failure = check_tournament_dir()) return failure;
  if (!on(t)) return std::nullopt;
  const Played now_played = played_now(t, held);
  if (cp.completed) cp.pending += journal_line(t, cp.last, now_played);
  cp.last = now_played;
  const bool first = !cp.completed;
  cp.completed = true;
  const Clock::time_point now = Clock::now();
  const bool due = now - cp.synced >= std::chrono::seconds(checkpoint_interval(t));
  if (!first && !refresh && !due) return std::nullopt;
  cp.saved_done = cp.last.done;
  if (first || cp.journal_bytes + static_cast<long long>(cp.pending.size()) > cp.base_bytes) {
    if (std::optional<Failure> failure = write_base(cp, t, held, k)) return failure;
    cp.synced = now;
    return std::nullopt;
  }
  if (std::optional<Failure> failure = append_pending(cp, t, held, due)) return failure;
  if (due) cp.synced = now;
  return std::nullopt;
}

std::optional<Failure> round_checkpoint(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k) {
  cp.entries = k;
  if (!on(t)) return std::nullopt;
  // The new round's whole table, before any of its entries: the journal
  // never spans two rounds.
  cp.last = played_at(t, held, 0);
  cp.completed = true;
  cp.saved_done = 0;
  if (std::optional<Failure> failure = write_base(cp, t, held, k)) return failure;
  cp.synced = Clock::now();
  return std::nullopt;
}

std::optional<Failure> finish_checkpoints(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k) {
  if (!on(t) || !cp.completed || cp.last.done != k || cp.saved_done == k) return std::nullopt;
  if (std::optional<Failure> failure = write_base(cp, t, held, k)) return failure;
  cp.saved_done = k;
  return std::nullopt;
}

std::optional<Failure> save_requested(Checkpoints& cp, const TournamentState& t, HeldOutputs& held, Count k) {
  on_abort(nullptr);
  if (std::optional<Failure> failure = save(t, held, k)) return failure;
  if (cp.journal < 0) return std::nullopt;
  // The save file holds everything now.
  platform::remove_file(journal_file_name(t.dirstring));
  return std::nullopt;
}

void drop_checkpoint(const TournamentState& t) {
  if (!on(t)) return;
  on_abort(nullptr);
  platform::remove_file(journal_file_name(t.dirstring));
  platform::remove_file(save_file_name(t.dirstring));
}

namespace {
class CheckpointSink final : public Sink {
 public:
  CheckpointSink(Checkpoints& cp, const TournamentState& t, HeldOutputs& held) : cp_(cp), t_(t), held_(held) {}
  std::optional<Failure> entry_ended(const EntryEnded& entry) override {
    if (entry.save) return save_requested(cp_, t_, held_, entry.entries);
    if (entry.requested) return std::nullopt;
    return entry_completed(cp_, t_, held_, entry.entries, entry.refresh);
  }
  std::optional<Failure> round_started(const RoundStarted& round) override { return round_checkpoint(cp_, t_, held_, round.entries); }
  std::optional<Failure> ending(const TournamentEnd& end) override {
    return end.complete ? finish_checkpoints(cp_, t_, held_, end.entries) : std::nullopt;
  }

 private:
  Checkpoints& cp_;
  const TournamentState& t_;
  HeldOutputs& held_;
};
}  // namespace

std::unique_ptr<Sink> checkpoint_sink(Checkpoints& cp, const TournamentState& t, HeldOutputs& held) {
  return std::make_unique<CheckpointSink>(cp, t, held);
}
