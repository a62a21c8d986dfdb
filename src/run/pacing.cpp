/*
 * Reduces each run's robot order to an order of sources and keeps, under that key, how many such
 * runs are going and when the last one ended. start_pace compares the robot files once; after that
 * may_start only reads the record, which started and ended must keep up to date around each run.
 * forget_past keeps the map small.
 */
#include "run/pacing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/places.h"
#include "model/settings.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"

namespace {
// On false, text may hold part of the file, so the caller must not compare it.
bool read_source(const std::string& path, std::string& text) {
  platform::FilePtr fp(platform::open_file(in_place(Place::tournament, path), "rb"));
  if (!fp) return false;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, fp.get())) > 0;) text.append(block, n);
  return std::ferror(fp.get()) == 0;
}
}  // namespace

// Sources a, b, a give {0, 1, 0}. A robot whose file can't be read matches no other and keeps its
// own index.
std::vector<signed char> source_classes(std::span<const std::string> srob) {
  const std::size_t robots = srob.size();
  std::vector<std::string> sources(robots);
  std::vector<bool> read(robots);
  std::vector<signed char> alike(robots);
  for (std::size_t r = 0; r < robots; ++r) {
    alike[r] = static_cast<signed char>(r);
    read[r] = read_source(platform::robot_file(srob[r]), sources[r]);
    for (std::size_t q = 0; q < r && read[r]; ++q)
      if (read[q] && sources[q] == sources[r]) {
        alike[r] = alike[q];
        break;
      }
  }
  return alike;
}

bool runs_repeat(const TournamentState& settings) { return settings.rep > 1 || in_rounds(settings); }

bool paced(const std::vector<signed char>& alike, bool repeats) {
  for (std::size_t r = 0; r < alike.size(); ++r)
    if (alike[r] != static_cast<signed char>(r)) return true;
  return repeats;
}

// With alike_ {0, 1, 2, 3, 0}, orders {4, 0, 1, 2} and {0, 4, 1, 2} both become {0, 0, 1, 2} and
// share a key. Negative slots, and all slots when alike_ is empty, stay as they are.
std::uint32_t EntryPace::key(const RunOrder& order) const {
  RunOrder sources = order;
  for (signed char& s : sources)
    if (s >= 0 && static_cast<std::size_t>(s) < alike_.size()) s = alike_[static_cast<std::size_t>(s)];
  std::uint32_t packed = 0;
  std::memcpy(&packed, sources.data(), sizeof packed);
  return packed;
}

EntryPace start_pace(const TournamentState& settings, std::int64_t now) {
  const std::span<const std::string> srob(settings.srob.data(), static_cast<std::size_t>(settings.numrob));
  return EntryPace(source_classes(srob), now, runs_repeat(settings));
}

bool EntryPace::may_start(std::int32_t, const RunOrder& order, std::int64_t now) const {
  if (now <= begun_) return false;
  const auto it = seen_.find(key(order));
  // Strictly earlier: an end in second 100 holds the key back through 100 and frees it at 101.
  return it == seen_.end() || (it->second.running == 0 && it->second.last_end < now);
}

void EntryPace::started(std::int32_t, const RunOrder& order) { ++seen_[key(order)].running; }

void EntryPace::ended(std::int32_t, const RunOrder& order, std::int64_t now) {
  Seen& seen = seen_[key(order)];
  // An end without a recorded start leaves the count at zero but still sets the second.
  if (seen.running > 0) --seen.running;
  seen.last_end = now;
  if (now > latest_) latest_ = now;
}

// A run ended before the latest second seen lets every later run start.
void EntryPace::forget_past() {
  std::erase_if(seen_, [this](const auto& item) { return item.second.running == 0 && item.second.last_end < latest_; });
}

void announce_pace(const TournamentState& settings, Count k) {
  const int orders = settings.f2f ? 2 : 24;
  if (settings.rep <= orders || k == 0) return;
  // Rounded up: 30 runs over 24 orders need 2 seconds per entry.
  const long per_entry = (settings.rep + orders - 1) / orders;
  const long total = static_cast<long>(k) * per_entry / (settings.jobs > 0 ? settings.jobs : 1);
  platform::explain(
      "modalita' X, %d partite per incontro: il motore prende il seme dal secondo dell'orologio e un incontro "
      "ha %d ordini dei robot, quindi per non ripetere una partita ogni incontro dura almeno %ld s (il torneo "
      "almeno %ld s); senza X (una sola esecuzione per tutte le partite) le partite sono tutte diverse a piena "
      "velocita'",
      static_cast<int>(settings.rep), orders, per_entry, total);
}
