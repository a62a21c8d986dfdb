// The schedule: generation order, count, table shuffle and in-entry shuffle.
#include "run/schedule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "setup/startup.h"
#include "unit_support.h"

namespace {

using Entry = std::vector<int>;

// The tests set the robot counts in ts, call build_schedule and read the entries back from ts.in;
// the table has to be allocated first.
class Schedule : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    allocate_table();
  }

  // The entries held by the table, read back as robot indices.
  std::vector<Entry> table(Count k) const {
    // Entry e starts at byte e * width, with a width of 2 for duels and 4 otherwise.
    const int width = entry_width();
    std::vector<Entry> entries;
    for (Count e = 0; e < k; ++e) {
      Entry entry;
      for (int p = 0; p < width; ++p) entry.push_back(ts.in[e * width + p]);
      entries.push_back(entry);
    }
    return entries;
  }

  // ordine = 1 keeps the generation order, so the table can be compared entry by entry without
  // knowing the seed.
  Count ordered(int numrob, int limrob, bool f2f) {
    ts.numrob = numrob;
    ts.limrob = limrob;
    ts.f2f = f2f;
    ts.ordine = 1;
    return build_schedule();
  }
};

// Every combination in lexicographic order, written independently of the program.
std::vector<Entry> combinations(int numrob, int limrob, bool f2f) {
  // limrob bounds the first robot of an entry only; the others run up to numrob. Four robots with
  // limrob 2 give the pairs 0-1, 0-2, 0-3, 1-2 and 1-3, while 2-3 is left out.
  std::vector<Entry> all;
  for (int w = 0; w < limrob; ++w)
    for (int x = w + 1; x < numrob; ++x) {
      if (f2f) {
        all.push_back({w, x});
        continue;
      }
      for (int y = x + 1; y < numrob; ++y)
        for (int z = y + 1; z < numrob; ++z) all.push_back({w, x, y, z});
    }
  return all;
}

struct OrderCase {
  int numrob, limrob;
  bool f2f;
  std::vector<Entry> entries;
};

TEST_F(Schedule, GenerationOrderOfTheEdgeCases) {
  // Fewer robots than an entry holds give no entries. Six robots with limrob 1 give the 10 entries
  // that contain robot 0, and a limrob of -1 gives none.
  const OrderCase cases[] = {
      {5, 5, false, {{0, 1, 2, 3}, {0, 1, 2, 4}, {0, 1, 3, 4}, {0, 2, 3, 4}, {1, 2, 3, 4}}},
      {4, 4, false, {{0, 1, 2, 3}}},
      {3, 3, false, {}},
      {1, 1, false, {}},
      {4, 2, true, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}}},
      {2, 2, true, {{0, 1}}},
      {1, 1, true, {}},
      {6, 1, false,
       {{0, 1, 2, 3}, {0, 1, 2, 4}, {0, 1, 2, 5}, {0, 1, 3, 4}, {0, 1, 3, 5},
        {0, 1, 4, 5}, {0, 2, 3, 4}, {0, 2, 3, 5}, {0, 2, 4, 5}, {0, 3, 4, 5}}},
      {6, -1, false, {}},
      {6, -1, true, {}},
  };
  for (const auto& c : cases) {
    ts = TournamentState{};
    allocate_table();
    Count k = ordered(c.numrob, c.limrob, c.f2f);
    SCOPED_TRACE(::testing::Message() << c.numrob << " robots, limrob " << c.limrob << (c.f2f ? ", f2f" : ""));
    EXPECT_EQ(k, c.entries.size());
    EXPECT_EQ(table(k), c.entries);
  }
}

TEST_F(Schedule, ClosedFormCountsEveryGeneratedEntry) {
  for (int n = 0; n <= kMaxRobots; ++n)
    for (int l = 0; l <= n; ++l) {
      // The enumeration is the yardstick for both the formula and the built schedule; for duels
      // only the schedule's count is compared.
      const std::size_t expected = combinations(n, l, false).size();
      EXPECT_EQ(combinations4(n, l), static_cast<std::int32_t>(expected)) << n << " robots, limrob " << l;
      ts = TournamentState{};
      allocate_table();
      EXPECT_EQ(ordered(n, l, false), expected) << n << " robots, limrob " << l;
      ts = TournamentState{};
      allocate_table();
      EXPECT_EQ(ordered(n, l, true), combinations(n, l, true).size()) << n << " robots, limrob " << l << ", f2f";
    }
}

// 25 robots taken four at a time make 12650 entries, or 50600 bytes, and the table must have grown
// to hold them all.
TEST_F(Schedule, TwentyFiveRobotsGrowTheTable) {
  Count k = ordered(25, 25, false);
  ASSERT_EQ(k, 12650u);
  ASSERT_GE(ts.in.size(), 4u * 12650u);
  EXPECT_EQ(table(k), combinations(25, 25, false));
}

// 10626 entries take 42504 bytes, which fit, so the size must not change. The byte right after the
// last entry is still 0: nothing was written past the end.
TEST_F(Schedule, TwentyFourRobotsFitTheAllocatedTable) {
  Count k = ordered(24, 24, false);
  EXPECT_EQ(k, 10626u);
  EXPECT_EQ(ts.in.size(), build::table_bytes);
  EXPECT_EQ(ts.in[4 * 10626], 0);
}

// The forward Fisher-Yates shuffle as described, on an independent copy.
std::vector<Entry> shuffled(std::vector<Entry> entries, unsigned seed) {
  std::srand(seed);
  const auto k = static_cast<std::uint32_t>(entries.size());
  for (std::uint32_t c = 0; c < k; ++c) {
    auto r = static_cast<std::uint32_t>(std::rand());
    // The partner comes from c onward, so k - c is at least 1 and the last entry can only swap
    // with itself. That still costs a draw.
    std::uint32_t j = c + r % (k - c);
    std::swap(entries[c], entries[j]);
  }
  return entries;
}

// build_schedule seeds the generator with time/2; the test reads the clock on
// both sides of the call and retries when the seed could have changed.
struct Seeded {
  Count k;
  unsigned seed;
};

Seeded build_seeded() {
  // Readings of 8 and 9 both halve to 4 and the seed is known; 7 and 8 give 3 and 4, so the
  // schedule is built again.
  for (;;) {
    const std::time_t before = std::time(nullptr);
    Count k = build_schedule();
    const std::time_t after = std::time(nullptr);
    if (before / 2 == after / 2) return {k, static_cast<unsigned>(before / 2)};
  }
}

// With the seed known, the same draws applied to the ordered list must give the very same table; a
// different number or order of draws would show up as another permutation.
TEST_F(Schedule, ShuffleFollowsTheDrawsOfTheSeededGenerator) {
  const struct {
    int numrob, limrob;
    bool f2f;
  } cases[] = {{7, 7, false}, {8, 3, false}, {8, 8, true}, {25, 25, false}, {25, 25, true}};
  for (const auto& c : cases) {
    ts = TournamentState{};
    allocate_table();
    ts.numrob = c.numrob;
    ts.limrob = c.limrob;
    ts.f2f = c.f2f;
    Seeded s = build_seeded();
    SCOPED_TRACE(::testing::Message() << c.numrob << " robots, limrob " << c.limrob << (c.f2f ? ", f2f" : ""));
    const auto generated = combinations(c.numrob, c.limrob, c.f2f);
    ASSERT_EQ(s.k, generated.size());
    EXPECT_EQ(table(s.k), shuffled(generated, s.seed));
  }
}

// The first draw after the build must equal the first draw after srand with the same seed. That
// also shows that an ordered build takes no draws itself.
TEST_F(Schedule, OrderedScheduleStillSeedsTheGenerator) {
  ts.numrob = 5;
  ts.limrob = 5;
  ts.ordine = 1;
  Seeded s = build_seeded();
  const int next = std::rand();
  std::srand(s.seed);
  EXPECT_EQ(next, std::rand());
}

// The first two arguments are entry numbers, not bytes: 0 and 2 exchange bytes 0-3 with 8-11 and
// leave the middle alone. The duel call gives the larger number first, which makes no difference.
TEST_F(Schedule, ExchangesSwapWholeEntries) {
  signed char four[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  scambia(0, 2, four);
  const signed char four_after[] = {8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
  EXPECT_EQ(std::vector<signed char>(four, four + 12), std::vector<signed char>(four_after, four_after + 12));
  signed char two[] = {0, 1, 2, 3, 4, 5};
  scambiaf2f(2, 1, two);
  const signed char two_after[] = {0, 1, 4, 5, 2, 3};
  EXPECT_EQ(std::vector<signed char>(two, two + 6), std::vector<signed char>(two_after, two_after + 6));
}

// The in-entry shuffle as described: partner q over every position.
void reference_mix(signed char* entry, int width) {
  // Unlike the table shuffle, q may lie before p, and each call takes exactly width draws. Drawing
  // from p onward would use other remainders and give other orders.
  for (int p = 0; p < width; ++p) {
    int q = std::rand() % width;
    std::swap(entry[q], entry[p]);
  }
}

TEST_F(Schedule, InEntryShuffleDrawsAsDescribed) {
  for (int width : {4, 2}) {
    for (unsigned seed : {1u, 77u, 123456u}) {
      // The mixed entry starts at byte 4; the bytes before and after it are there to show that the
      // shuffle stays inside its entry.
      std::vector<signed char> table = {9, 8, 7, 6, 0, 1, 2, 3, 5, 4, 3, 2};
      std::vector<signed char> reference = table;
      const int j = width == 4 ? 1 : 2;  // bytes 4..7 either way
      std::vector<int> program_draws, reference_draws;
      std::srand(seed);
      for (int run = 0; run < 40; ++run) {
        if (width == 4)
          mischia(j, table.data());
        else
          mischiaf2f(j, table.data());
        // One more draw after each run records where the generator stands, so a shuffle that took
        // a draw too many or too few is caught even if the bytes happen to agree.
        program_draws.push_back(std::rand());
      }
      std::srand(seed);
      for (int run = 0; run < 40; ++run) {
        reference_mix(&reference[4], width);
        reference_draws.push_back(std::rand());
      }
      SCOPED_TRACE(::testing::Message() << "width " << width << ", seed " << seed);
      EXPECT_EQ(table, reference);
      EXPECT_EQ(program_draws, reference_draws);
    }
  }
}

}  // namespace
