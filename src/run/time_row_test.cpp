// The time row's text: the time played, the pace and the time left, counted
// in engine runs so that a part-played entry of X mode and a resumed
// session estimate right.
#include "run/time_row.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TimeRow, PaceAndTimeLeft) {
  const struct {
    double seconds;
    long long done, total;
    int rep;
    std::string text;
  } cases[] = {
      // Nothing done yet: the time played alone.
      {0.4, 0, 15, 1, "Trascorso 0:00:00"},
      {61.9, 0, 15, 1, "Trascorso 0:01:01"},
      {3725, 0, 15, 1, "Trascorso 1:02:05"},
      // One entry a run: 2 of 10 in a minute leave 8, four minutes.
      {60, 2, 10, 1, "Trascorso 0:01:00  -  2,0 incontri/min  -  mancano circa 0:04:00"},
      {761, 240, 2840, 1, "Trascorso 0:12:41  -  18,9 incontri/min  -  mancano circa 2:17:24"},
      // X mode, 3 runs an entry: no estimate before a whole entry is done.
      {30, 2, 30, 3, "Trascorso 0:00:30"},
      // Fewer than one a minute: entries an hour. 3 of 30 runs in
      // 90 s: one entry in a minute and a half, 27 runs (810 s) left.
      {90, 3, 30, 3, "Trascorso 0:01:30  -  40,0 incontri/ora  -  mancano circa 0:13:30"},
      // A part-played entry counts with its runs: 4 of 9 in 120 s, 150 s left.
      {120, 4, 9, 3, "Trascorso 0:02:00  -  40,0 incontri/ora  -  mancano circa 0:02:30"},
      // Every run done: nothing left.
      {10, 5, 5, 1, "Trascorso 0:00:10  -  30,0 incontri/min  -  mancano circa 0:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pace_text(c.seconds, c.done, c.total, c.rep, false), c.text) << c.seconds << " s, " << c.done << " of " << c.total;
}

}  // namespace
