// Every combination in lexicographic order, then a forward Fisher-Yates
// shuffle. The order of the random draws is part of the behaviour.
#include "run/schedule.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/explain.h"
#include "platform/random.h"
#include "model/settings.h"

void scambia(int i, int j, signed char* in) {
  for (int p = 0; p < 4; ++p) std::swap(in[4 * i + p], in[4 * j + p]);
}

void scambiaf2f(int i, int j, signed char* in) {
  for (int p = 0; p < 2; ++p) std::swap(in[2 * i + p], in[2 * j + p]);
}

// The partner ranges over every position at every step, so the orders are
// not equally likely; that distribution is kept on purpose.
void mischia(int j, signed char* in) {
  for (int p = 0; p < 4; ++p) {
    int q = platform::next_random() % 4;
    std::swap(in[4 * j + q], in[4 * j + p]);
  }
}

void mischiaf2f(int j, signed char* in) {
  for (int p = 0; p < 2; ++p) {
    int q = platform::next_random() % 2;
    std::swap(in[2 * j + q], in[2 * j + p]);
  }
}

void shuffle_entry(int j, signed char* in, int width) {
  if (width == 2)
    mischiaf2f(j, in);
  else
    mischia(j, in);
}

void swap_entries(int i, int j, signed char* in, int width) {
  if (width == 2)
    scambiaf2f(i, j, in);
  else
    scambia(i, j, in);
}

void randomize() { platform::randomize(); }

std::int32_t combinations4(std::int32_t numrob, std::int32_t limrob) {
  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= limrob; ++i) k += (numrob - i) * (numrob - 1 - i) * (numrob - 2 - i) / 6;
  return k;
}

namespace {
// Writes entry `at` of the table, growing it when the schedule needs more room.
void put(std::vector<signed char>& in, std::int32_t& at, std::initializer_list<int> robots) {
  const std::size_t from = static_cast<std::size_t>(at) * robots.size();
  if (in.size() < from + robots.size()) in.resize((from + robots.size()) * 2, 0);
  std::size_t p = from;
  for (int r : robots) in[p++] = static_cast<signed char>(r);
  ++at;
}

// Every combination in lexicographic order; how many.
std::int32_t generate(std::vector<signed char>& in, const TournamentState& settings) {
  std::int32_t entries = 0;
  const int n = settings.numrob;
  for (int w = 0; w < settings.limrob; ++w)
    for (int x = w + 1; x < n; ++x) {
      if (settings.f2f) {
        put(in, entries, {w, x});
        continue;
      }
      for (int y = x + 1; y < n; ++y)
        for (int z = y + 1; z < n; ++z) put(in, entries, {w, x, y, z});
    }
  return entries;
}

// Why a new tournament's schedule holds no entry.
std::string why_no_entry(const TournamentState& settings) {
  if (settings.limrob < 1)
    return "nessun incontro da giocare: il limite dei robot (L= o -l) vale " + std::to_string(settings.limrob);
  if (settings.f2f) return "nessun incontro da giocare: " + std::to_string(settings.numrob) + " robot, un duello ne vuole 2";
  return "nessun incontro da giocare: " + std::to_string(settings.numrob) +
         " robot, un incontro ne vuole 4 (-f per i duelli)";
}
}  // namespace

Count build_round_schedule(std::vector<signed char>& in, const TournamentState& settings, Int round) {
  const Count k = static_cast<Count>(generate(in, settings));
  if (settings.ordine) return k;
  // A generator of the round's own, not the library's: a resumed tournament
  // draws the same order for its later rounds as an uninterrupted one.
  std::uint64_t state = 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(round);
  const auto next = [&state] {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  for (Count c = 0; c < k; ++c)
    swap_entries(static_cast<int>(c), static_cast<int>(c + next() % (k - c)), in.data(), entry_width(settings));
  return k;
}

Count build_schedule(std::vector<signed char>& in, const TournamentState& settings) {
  const std::int32_t generated = generate(in, settings);
  const Count k = settings.f2f ? static_cast<Count>(generated)
                               : static_cast<Count>(combinations4(settings.numrob, settings.limrob));
  // The tournament still runs its closing sequence; the user learns why it
  // played nothing.
  if (k == 0) platform::explain_at_exit("%s", why_no_entry(settings).c_str());
  randomize();
  if (!settings.ordine) {
    for (std::int32_t c = 0; static_cast<Count>(c) < k; ++c) {
      Count r = static_cast<Count>(platform::next_random());
      int j = static_cast<int>(c + r % static_cast<Count>(k - c));
      swap_entries(c, j, in.data(), entry_width(settings));
    }
  }
  return k;
}
