// Every combination in lexicographic order, then a forward Fisher-Yates
// shuffle. The order of the random draws is part of the behaviour.
#include "run/schedule.h"

#include <string>
#include <utility>

#include "platform/explain.h"
#include "platform/random.h"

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
// Writes one entry, growing the table when the schedule needs more room.
void put(std::initializer_list<int> robots) {
  const std::size_t at = static_cast<std::size_t>(ts.c) * robots.size();
  if (ts.in.size() < at + robots.size()) ts.in.resize((at + robots.size()) * 2, 0);
  std::size_t p = at;
  for (int r : robots) ts.in[p++] = static_cast<signed char>(r);
  ++ts.c;
}

void generate() {
  ts.c = 0;
  const int n = ts.numrob;
  for (int w = 0; w < ts.limrob; ++w)
    for (int x = w + 1; x < n; ++x) {
      if (ts.f2f) {
        put({w, x});
        continue;
      }
      for (int y = x + 1; y < n; ++y)
        for (int z = y + 1; z < n; ++z) put({w, x, y, z});
    }
}

// Why a new tournament's schedule holds no entry.
std::string why_no_entry() {
  if (ts.limrob < 1)
    return "nessun incontro da giocare: il limite dei robot (L= o -l) vale " + std::to_string(ts.limrob);
  if (ts.f2f) return "nessun incontro da giocare: " + std::to_string(ts.numrob) + " robot, un duello ne vuole 2";
  return "nessun incontro da giocare: " + std::to_string(ts.numrob) +
         " robot, un incontro ne vuole 4 (-f per i duelli)";
}
}  // namespace

Count build_round_schedule(Int round) {
  generate();
  const Count k = static_cast<Count>(ts.c);
  if (ts.ordine) return k;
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
    swap_entries(static_cast<int>(c), static_cast<int>(c + next() % (k - c)), ts.in.data(), entry_width());
  return k;
}

Count build_schedule() {
  generate();
  Count k = ts.f2f ? static_cast<Count>(ts.c) : static_cast<Count>(combinations4(ts.numrob, ts.limrob));
  // The tournament still runs its closing sequence; the user learns why it
  // played nothing.
  if (k == 0) platform::explain_at_exit("%s", why_no_entry().c_str());
  randomize();
  if (!ts.ordine) {
    for (ts.c = 0; static_cast<Count>(ts.c) < k; ++ts.c) {
      Count r = static_cast<Count>(platform::next_random());
      int j = static_cast<int>(ts.c + r % static_cast<Count>(k - ts.c));
      swap_entries(ts.c, j, ts.in.data(), entry_width());
    }
  }
  return k;
}
