#include "run/pacing.h"

#include <cstring>
#include <string>

#include "platform/explain.h"

EntryPace::Key EntryPace::key(std::int32_t entry, const RunOrder& order) {
  std::uint32_t packed = 0;
  std::memcpy(&packed, order.data(), sizeof packed);
  return {entry, packed};
}

bool EntryPace::may_start(std::int32_t entry, const RunOrder& order, std::int64_t now) const {
  const auto it = seen_.find(key(entry, order));
  return it == seen_.end() || (it->second.running == 0 && it->second.last_end < now);
}

void EntryPace::started(std::int32_t entry, const RunOrder& order) { ++seen_[key(entry, order)].running; }

void EntryPace::ended(std::int32_t entry, const RunOrder& order, std::int64_t now) {
  Seen& seen = seen_[key(entry, order)];
  if (seen.running > 0) --seen.running;
  seen.last_end = now;
}

void EntryPace::forget_before(std::int32_t entry) {
  seen_.erase(seen_.begin(), seen_.lower_bound(Key{entry, 0}));
}

bool paced() { return ts.rep > 1; }

void announce_pace(Count k) {
  const int orders = ts.f2f ? 2 : 24;
  if (!paced() || ts.rep <= orders || k == 0) return;
  const long per_entry = (ts.rep + orders - 1) / orders;
  const long total = static_cast<long>(k) * per_entry / (ts.jobs > 0 ? ts.jobs : 1);
  platform::explain(
      "modalita' X, %d partite per incontro: il motore prende il seme dal secondo dell'orologio e un incontro "
      "ha %d ordini dei robot, quindi per non ripetere una partita ogni incontro dura almeno %ld s (il torneo "
      "almeno %ld s); senza X (una sola esecuzione per tutte le partite) le partite sono tutte diverse a piena "
      "velocita'",
      static_cast<int>(ts.rep), orders, per_entry, total);
}
