// The schedule: every combination once, in generation order or shuffled as a
// permutation that one seed reproduces, and the in-entry shuffle. The shuffled
// orders of a fixed seed are pinned by the end-to-end schedule test.
#include "run/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "setup/startup.h"
#include "unit_support.h"

namespace {

using Entry = std::vector<int>;

class Schedule : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    ASSERT_FALSE(allocate_table(ts.in));
  }

  // A fresh state with a table, for the robots, limit and mode given.
  void reset(int numrob, int limrob, bool f2f) {
    ts = TournamentState{};
    ASSERT_FALSE(allocate_table(ts.in));
    ts.numrob = numrob;
    ts.limrob = limrob;
    ts.f2f = f2f;
  }

  // The entries held by the table, read back as robot indices.
  std::vector<Entry> table(Count k) const {
    const int width = entry_width(ts);
    std::vector<Entry> entries;
    for (Count e = 0; e < k; ++e) {
      Entry entry;
      for (int p = 0; p < width; ++p) entry.push_back(ts.in[e * width + p]);
      entries.push_back(entry);
    }
    return entries;
  }

  std::vector<Entry> ordered(int numrob, int limrob, bool f2f) {
    reset(numrob, limrob, f2f);
    ts.ordine = 1;
    return table(build_schedule(ts.in, ts));
  }
};

Count choose(int n, int r) {
  if (r < 0 || n < r) return 0;
  Count c = 1;
  for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
  return c;
}

// The combinations of width robots out of numrob that hold one of the first
// limrob: for each lowest robot w, the others are any width-1 above it.
Count combinations_with_a_first(int numrob, int limrob, int width) {
  Count k = 0;
  for (int w = 0; w < limrob; ++w) k += choose(numrob - 1 - w, width - 1);
  return k;
}

// Each entry: its robots rising, all of the tournament, the lowest one of
// the first limrob.
bool valid(const Entry& e, int numrob, int limrob) {
  return std::is_sorted(e.begin(), e.end()) && std::adjacent_find(e.begin(), e.end()) == e.end() &&
         e.front() >= 0 && e.back() < numrob && e.front() < limrob;
}

struct OrderCase {
  int numrob, limrob;
  bool f2f;
  std::vector<Entry> entries;
};

TEST_F(Schedule, GenerationOrderOfTheEdgeCases) {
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
    SCOPED_TRACE(::testing::Message() << c.numrob << " robots, limrob " << c.limrob << (c.f2f ? ", f2f" : ""));
    EXPECT_EQ(ordered(c.numrob, c.limrob, c.f2f), c.entries);
  }
}

// For every size and limit: each combination that holds one of the first
// limrob robots exactly once, in rising order; with no limit every robot
// plays equally often; the closed form counts the four-robot entries.
TEST_F(Schedule, EveryCombinationOnceInGenerationOrder) {
  for (int n = 0; n <= kMaxRobots; ++n)
    for (int l = 0; l <= n; ++l)
      for (bool f2f : {false, true}) {
        SCOPED_TRACE(::testing::Message() << n << " robots, limrob " << l << (f2f ? ", f2f" : ""));
        const int width = f2f ? 2 : 4;
        const std::vector<Entry> entries = ordered(n, l, f2f);
        ASSERT_EQ(entries.size(), combinations_with_a_first(n, l, width));
        if (!f2f) {
          EXPECT_EQ(static_cast<Count>(combinations4(n, l)), entries.size());
        }
        EXPECT_TRUE(std::all_of(entries.begin(), entries.end(), [&](const Entry& e) { return valid(e, n, l); }));
        EXPECT_TRUE(std::adjacent_find(entries.begin(), entries.end(), std::greater_equal<>()) == entries.end())
            << "not in rising order, or an entry twice";
        if (l != n) continue;
        std::vector<Count> plays(n, 0);
        for (const Entry& e : entries)
          for (int r : e) ++plays[r];
        EXPECT_EQ(std::count(plays.begin(), plays.end(), choose(n - 1, width - 1)), n) << "robots play unequally";
      }
}

TEST_F(Schedule, TwentyFiveRobotsGrowTheTable) {
  const std::vector<Entry> entries = ordered(25, 25, false);
  ASSERT_EQ(entries.size(), 12650u);
  EXPECT_GE(ts.in.size(), 4u * 12650u);
  EXPECT_EQ(entries.back(), (Entry{21, 22, 23, 24}));
}

TEST_F(Schedule, TwentyFourRobotsFitTheAllocatedTable) {
  EXPECT_EQ(ordered(24, 24, false).size(), 10626u);
  EXPECT_EQ(ts.in.size(), build::table_bytes);
  EXPECT_EQ(ts.in[4 * 10626], 0);
}

// build_schedule seeds the generator with half the calendar time: the clock
// is read on both sides of the calls, and they are made again when the seed
// could have changed in between.
struct Seeded {
  std::vector<Entry> first, second;
  unsigned seed;
};

TEST_F(Schedule, ShuffleIsAPermutationThatItsSeedRepeats) {
  const struct {
    int numrob, limrob;
    bool f2f;
  } cases[] = {{7, 7, false}, {8, 3, false}, {8, 8, true}, {25, 25, false}, {25, 25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.numrob << " robots, limrob " << c.limrob << (c.f2f ? ", f2f" : ""));
    std::vector<Entry> first, second;
    for (;;) {
      const std::time_t before = std::time(nullptr);
      reset(c.numrob, c.limrob, c.f2f);
      first = table(build_schedule(ts.in, ts));
      reset(c.numrob, c.limrob, c.f2f);
      second = table(build_schedule(ts.in, ts));
      if (before / 2 == std::time(nullptr) / 2) break;
    }
    EXPECT_EQ(first, second) << "one seed, two schedules";
    const std::vector<Entry> generated = ordered(c.numrob, c.limrob, c.f2f);
    EXPECT_NE(first, generated) << "left in generation order";
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, generated) << "not a permutation of the combinations";
  }
}

TEST_F(Schedule, OrderedScheduleStillSeedsTheGenerator) {
  ts.numrob = 5;
  ts.limrob = 5;
  ts.ordine = 1;
  for (;;) {
    const std::time_t before = std::time(nullptr);
    build_schedule(ts.in, ts);
    const int next = std::rand();
    if (before / 2 != std::time(nullptr) / 2) continue;
    std::srand(static_cast<unsigned>(before / 2));
    EXPECT_EQ(next, std::rand());
    break;
  }
}

TEST_F(Schedule, ExchangesSwapWholeEntries) {
  signed char four[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  swap_entries(0, 2, four, 4);
  const signed char four_after[] = {8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
  EXPECT_EQ(std::vector<signed char>(four, four + 12), std::vector<signed char>(four_after, four_after + 12));
  signed char two[] = {0, 1, 2, 3, 4, 5};
  swap_entries(2, 1, two, 2);
  const signed char two_after[] = {0, 1, 4, 5, 2, 3};
  EXPECT_EQ(std::vector<signed char>(two, two + 6), std::vector<signed char>(two_after, two_after + 6));
}

// The in-entry shuffle of the bytes 4..7 (entry 1 of four, entry 2 of two),
// six times in a row from the C library's generator seeded as given: the
// orders it leaves, and the next draw, which shows that each shuffle draws
// one number per robot. Nothing else of the table moves.
TEST_F(Schedule, InEntryShuffleGoldenOrders) {
  const struct {
    int width;
    unsigned seed;
    std::vector<Entry> orders;
    int next;
  } cases[] = {
      {4, 1, {{3, 1, 2, 0}, {3, 0, 2, 1}, {0, 3, 2, 1}, {2, 1, 0, 3}, {3, 0, 2, 1}, {0, 2, 3, 1}}, 336465782},
      {4, 77, {{2, 1, 3, 0}, {0, 3, 1, 2}, {1, 2, 3, 0}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 0, 1, 2}}, 1325115360},
      {2, 1, {{0, 1, 2, 3}, {1, 0, 2, 3}, {0, 1, 2, 3}, {1, 0, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}}, 783368690},
      {2, 77, {{1, 0, 2, 3}, {1, 0, 2, 3}, {1, 0, 2, 3}, {0, 1, 2, 3}, {1, 0, 2, 3}, {1, 0, 2, 3}}, 1855674793},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << ", seed " << c.seed);
    std::vector<signed char> bytes = {9, 8, 7, 6, 0, 1, 2, 3, 5, 4, 3, 2};
    std::vector<Entry> orders;
    std::srand(c.seed);
    for (std::size_t run = 0; run < c.orders.size(); ++run) {
      shuffle_entry(c.width == 4 ? 1 : 2, bytes.data(), c.width);
      orders.push_back(Entry(bytes.begin() + 4, bytes.begin() + 8));
    }
    EXPECT_EQ(orders, c.orders);
    EXPECT_EQ(std::rand(), c.next);
    EXPECT_EQ(std::vector<signed char>(bytes.begin(), bytes.begin() + 4), (std::vector<signed char>{9, 8, 7, 6}));
    EXPECT_EQ(std::vector<signed char>(bytes.begin() + 8, bytes.end()), (std::vector<signed char>{5, 4, 3, 2}));
  }
}

}  // namespace
