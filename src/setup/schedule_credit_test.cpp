// The schedule without the entries the archive credits.
#include "setup/schedule_credit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<signed char> table_of(const std::vector<int>& robots, std::size_t room) {
  std::vector<signed char> table(room, -1);
  for (std::size_t i = 0; i < robots.size(); ++i) table[i] = static_cast<signed char>(robots[i]);
  return table;
}

struct CreditCase {
  std::vector<int> table;   // the entries, width robots each
  int width;
  std::vector<int> dropped;  // the first robot of each entry credited
  std::vector<int> left;     // the table's first entries afterwards
};

// Every entry is seen once, as it was, in the table's order; those left
// keep their order and the entries past them are left as they were.
TEST(DropCredited, KeepsTheRestInOrder) {
  const CreditCase cases[] = {
      {{0, 1, 2, 3, 0, 1, 2, 4, 0, 1, 3, 4}, 4, {0}, {}},
      {{0, 1, 2, 3, 0, 1, 2, 4, 0, 2, 3, 4}, 4, {}, {0, 1, 2, 3, 0, 1, 2, 4, 0, 2, 3, 4}},
      {{0, 1, 0, 2, 1, 2, 3, 4}, 2, {0}, {1, 2, 3, 4}},
      {{0, 1, 1, 2, 2, 3, 3, 4}, 2, {1, 3}, {0, 1, 2, 3}},
      {{3, 4, 0, 1}, 2, {0}, {3, 4}},
  };
  for (const auto& c : cases) {
    const Count k = static_cast<Count>(c.table.size() / c.width);
    std::vector<signed char> table = table_of(c.table, c.table.size() + 4);
    std::vector<int> seen;
    const Count left = drop_credited(table, k, c.width, [&](const signed char* entry) {
      for (int p = 0; p < c.width; ++p) seen.push_back(entry[p]);
      for (int first : c.dropped)
        if (entry[0] == first) return true;
      return false;
    });
    EXPECT_EQ(seen, c.table);
    ASSERT_EQ(left * c.width, static_cast<Count>(c.left.size()));
    for (std::size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(table[i], c.left[i]) << i;
    for (std::size_t i = c.table.size(); i < table.size(); ++i) EXPECT_EQ(table[i], -1);
  }
}

TEST(DropCredited, AnEmptyTableIsLeftAlone) {
  std::vector<signed char> table;
  bool called = false;
  EXPECT_EQ(drop_credited(table, 0, 4, [&](const signed char*) { return called = true; }), 0);
  EXPECT_FALSE(called);
}

}  // namespace
