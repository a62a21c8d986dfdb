// Standings text, order and efficiency.
#include "results/standings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

// Shared by the expectations below, so a changed heading is corrected here once. The rows are
// spelled out in each test, where their padding is part of what is checked.
const char* const kColumns = "Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%\n";
const char* const kFinal = " Risultati finali:\n";

// Each test fills ts through robot(), then compares the whole text or the order. Inside this
// namespace the name hides the header's struct Standings, so the helpers pass the result of
// standings_of straight on without naming its type.
class Standings : public unit::StateTest {
 protected:
  // nr 0 gives the final title; any other count gives the running one, worked out from ts.c and
  // ts.bias.
  std::string text(int maxrow, Count nr) {
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* fp = ::open_memstream(&buf, &size);
    EXPECT_NE(fp, nullptr);
    stampa(fp, standings_of(ts), maxrow, title_line(nr, entry_progress(ts.c, ts.bias, nr)));
    // The stream sets buf and size only on a flush or close, so it is closed before they are read;
    // the buffer is then the caller's to free.
    std::fclose(fp);
    std::string out(buf, size);
    std::free(buf);
    return out;
  }

  // The name needs its trailing blank, as the engine names have. Losses are not stored: 30 played,
  // 12 won and 5 tied print as 13 lost.
  void robot(int i, const std::string& name, std::int32_t played, std::int32_t won, std::int32_t tied) {
    ts.srob[i] = name;
    ts.data[i] = {played, won, tied};
    // Only ever grows, so a smaller table needs a fresh state first.
    if (ts.numrob <= i) ts.numrob = i + 1;
  }

  // Positions 1.. as command-file numbers (robot index + 1).
  std::vector<int> order() {
    const auto r = ranking(standings_of(ts));
    std::vector<int> out;
    for (int p = 0; p < ts.numrob; ++p) out.push_back(r[p] + 1);
    return out;
  }
};

// 12 x 3 + 5 = 41 points, out of 30 x 3 = 90: 45.56 %.
TEST_F(Standings, RowOfAPlayedRobot) {
  robot(0, "alpha.r ", 30, 12, 5);
  EXPECT_EQ(text(100, 0), std::string(kFinal) + kColumns +
                              " 1      alpha.r     30       12       5      13         41     45.56\n");
}

TEST_F(Standings, PointsPerWinAndTie) {
  robot(0, "alpha.r ", 30, 12, 5);
  ts.win = 2;
  ts.pari = 1;
  EXPECT_EQ(text(100, 0), std::string(kFinal) + kColumns +
                              " 1      alpha.r     30       12       5      13         29     48.33\n");
  ts.win = 5;
  ts.pari = 0;
  EXPECT_EQ(text(100, 0), std::string(kFinal) + kColumns +
                              " 1      alpha.r     30       12       5      13         60     40.00\n");
}

// With win 0 the divisor, win x played, is 0 too. The robot still ranks above one that has not
// played, whose efficiency is -1.
TEST_F(Standings, NoPointsForAWinShowsZeroEfficiency) {
  robot(0, "alpha.r ", 30, 12, 5);
  robot(1, "beta.r ", 0, 0, 0);
  ts.win = 0;
  EXPECT_EQ(text(100, 0), std::string(kFinal) + kColumns +
                              " 1      alpha.r     30       12       5      13          5      0.00\n"
                              " 2       beta.r \n");
}

// Equal robots do not simply keep the list's order: 10, 30, 30, 40 puts robot 3 before robot 2,
// while 5, 10, 10 leaves 2 before 3. A stable sort would fail the first case.
TEST_F(Standings, TieOrders) {
  const struct {
    std::vector<std::int32_t> wins;  // of 100 played each, so wins are the efficiency
    std::vector<int> order;
  } cases[] = {
      {{10, 30, 30, 40}, {4, 3, 2, 1}},
      {{5, 10, 10}, {2, 3, 1}},
      {{7, 7, 7}, {1, 2, 3}},
      {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    // Without the reset, the fourth robot of the first case would still be counted in the second,
    // which has three.
    ts = TournamentState{};
    for (std::size_t i = 0; i < c.wins.size(); ++i)
      robot(static_cast<int>(i), "r" + std::to_string(i) + ".r ", 100, c.wins[i], 0);
    EXPECT_EQ(order(), c.order);
  }
}

TEST_F(Standings, RobotThatNeverPlayedComesLastWithAShortRow) {
  robot(0, "zero.r ", 0, 0, 0);
  robot(1, "uno.r ", 10, 0, 0);
  robot(2, "due.r ", 10, 1, 0);
  EXPECT_EQ(text(100, 0), std::string(kFinal) + kColumns +
                              " 1        due.r     10        1       0       9          3     10.00\n"
                              " 2        uno.r     10        0       0      10          0      0.00\n"
                              " 3       zero.r \n");
}

TEST_F(Standings, RowLimit) {
  for (int i = 0; i < 25; ++i) robot(i, "r" + std::to_string(i) + ".r ", 10, i % 10, 0);
  auto lines = [](const std::string& t) {
    int n = 0;
    for (char ch : t) n += ch == '\n';
    return n;
  };
  const std::string all = text(100, 0);
  EXPECT_EQ(lines(all), 2 + 25);
  EXPECT_NE(all.find("\n25"), std::string::npos);
  const std::string terminal = text(24, 0);
  EXPECT_EQ(lines(terminal), 2 + 24);
  EXPECT_EQ(terminal.find("\n25"), std::string::npos);
  // The limit only cuts rows off the end; those kept are the same to the byte.
  EXPECT_EQ(all.substr(0, terminal.size()), terminal);
}

// The entry under way counts as played: c 4 and bias 40 give 45, of 60 + 40 = 100.
TEST_F(Standings, TitleDuringTheRun) {
  robot(0, "a.r ", 0, 0, 0);
  const struct {
    std::int32_t c, bias;
    Count nr;
    const char* title;
  } cases[] = {
      {0, 0, 3, " Risultati dopo 1 incontri su 3 (33 %):\n"},
      {2, 0, 3, " Risultati dopo 3 incontri su 3 (100 %):\n"},
      {4, 40, 60, " Risultati dopo 45 incontri su 100 (45 %):\n"},
      {0, 0, 10626, " Risultati dopo 1 incontri su 10626 (0 %):\n"},
  };
  for (const auto& c : cases) {
    ts.c = c.c;
    ts.bias = c.bias;
    EXPECT_EQ(text(100, c.nr), std::string(c.title) + kColumns + " 1          a.r \n");
  }
}

// The name column is 14 wide, trailing blank included. The second name fills it exactly; the
// first, 24 long, is not cut but pushes its figures 10 to the right.
TEST_F(Standings, LongNameShiftsTheRow) {
  robot(0, "averyveryverylongname.r ", 30, 12, 5);
  robot(1, "exactly14ch.r ", 0, 0, 0);
  EXPECT_EQ(text(100, 0), std::string(kFinal) + kColumns +
                              " 1averyveryverylongname.r     30       12       5      13         41     45.56\n"
                              " 2exactly14ch.r \n");
}

}  // namespace
