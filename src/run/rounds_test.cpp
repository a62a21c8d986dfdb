// The look after each round of a tournament in rounds: it stops once every
// two neighbours of the standings are apart, goes on otherwise, and stops at
// its limit, in rounds or in hours; and what a resume reads back of it.
#include "run/rounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "results/report.h"
#include "results/held_outputs.h"
#include "results/round_sums.h"
#include "results/standings.h"
#include "run/schedule.h"
#include "setup/savefile.h"
#include "setup/startup.h"
#include "unit_support.h"

namespace {

class Rounds : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    ASSERT_FALSE(allocate_table(ts.in));
    ts.f2f = true;
    ts.numrob = 3;
    ts.limrob = 3;
    ts.numinc = 10;
    ts.settle = 95;
    ts.checkpoint_secs = 0;  // nothing written to the disk
  }

  // One run of a duel, counted as the players count it.
  static void duel(signed char a, signed char b, int wins_a, int wins_b) {
    const signed char entry[4] = {a, b, 0, 0};
    std::array<RunResult, 4> results{};
    results[0] = {wins_a, ts.numinc - wins_a - wins_b};
    results[1] = {wins_b, ts.numinc - wins_a - wins_b};
    count_results(ts.data, ts.numinc, results, entry, 2);
    tally_round_run(unit::held().rounds, entry, results, 2, ts.numinc, {ts.win, ts.pari});
    fold_round_entry(unit::held().rounds, 2);
  }

  // A round of the three duels: robot 0 beats 1 and 2 by `margin` wins of
  // the 10, robot 1 beats 2 by as many; the other matches split evenly.
  static void round(int margin) {
    const int even = (ts.numinc - margin) / 2;
    duel(0, 1, even + margin, even);
    duel(0, 2, even + margin, even);
    duel(1, 2, even + margin, even);
  }

  static RoundVerdict verdict_after(int rounds, double seconds = 0) {
    return round_verdict(ts, round_stats(unit::held().rounds, 2, standings_of(ts)), standings_order(standings_of(ts)), rounds,
                         seconds);
  }
};

TEST_F(Rounds, StopsWhenEveryNeighbourIsApartGoesOnOtherwise) {
  round(4);
  EXPECT_EQ(verdict_after(1), RoundVerdict::another) << "one round of 3 duels is too little to tell";
  int r = 1;
  while (verdict_after(r) == RoundVerdict::another && r < 10) {
    round(4);
    ++r;
  }
  EXPECT_EQ(verdict_after(r), RoundVerdict::settled) << "after " << r << " rounds";
  EXPECT_LT(r, 10);
}

TEST_F(Rounds, EqualRobotsRunToTheLimitInRounds) {
  for (int r = 1; r < kDefaultRounds; ++r) {
    round(0);
    EXPECT_EQ(verdict_after(r), RoundVerdict::another) << "round " << r;
  }
  round(0);
  EXPECT_EQ(verdict_after(static_cast<int>(kDefaultRounds)), RoundVerdict::limit);
  ts.round_limit = 3;
  EXPECT_EQ(verdict_after(3), RoundVerdict::limit);
  EXPECT_EQ(verdict_after(2), RoundVerdict::another);
}

TEST_F(Rounds, ALimitInHoursCountsTheSecondsOfEverySession) {
  ts.hour_limit = 2;
  round(0);
  EXPECT_EQ(most_rounds(ts), 0) << "no limit of rounds";
  EXPECT_EQ(verdict_after(50, 7199), RoundVerdict::another);
  EXPECT_EQ(verdict_after(50, 7200), RoundVerdict::limit);
}

// A tournament that goes on plays the whole schedule again, its entries
// counted after those of the rounds before.
TEST_F(Rounds, AnotherRoundTakesTheWholeScheduleAgain) {
  build_schedule(ts.in, ts);
  round(0);
  Count k = 2;  // say a round whose archive credited one entry
  ts.bias = 1;
  ASSERT_TRUE(next_round(k, rounds_of(ts, unit::held())));
  EXPECT_EQ(k, 3u);
  EXPECT_EQ(ts.round, 2);
  EXPECT_EQ(ts.bias, 3);
  std::set<std::uint32_t> sets;
  for (Count c = 0; c < k; ++c) sets.insert(combination_of(&ts.in[2 * c], 2));
  EXPECT_EQ(sets, (std::set<std::uint32_t>{3, 5, 6}));
  // The same order whenever round 2 is drawn: a resumed tournament plays it too.
  const std::vector<signed char> first(ts.in.begin(), ts.in.begin() + 6);
  build_round_schedule(ts.in, ts, 2);
  EXPECT_EQ(std::vector<signed char>(ts.in.begin(), ts.in.begin() + 6), first);
  for (int r = 0; r < 4; ++r) round(10);
  EXPECT_FALSE(next_round(k, rounds_of(ts, unit::held()))) << "settled";
  EXPECT_EQ(ts.round, 2);
}

// The round loop with a player of its own: each entry of the table is a
// duel that the lower robot wins by `margin` of the 10 matches (the rest
// even), counted as the players count their runs.
class RoundLoop : public Rounds {
 protected:
  int margin = 10;
  Count entries_played = 0;
  int rounds_played = 0;
  int quit_at_entry = -1;  // the round in which the player stops at entry 1

  std::function<bool(Count)> player() {
    return [this](Count k) {
      ++rounds_played;
      for (ts.c = 0; static_cast<Count>(ts.c) < k; ++ts.c) {
        if (rounds_played == quit_at_entry && ts.c == 1) return false;
        const signed char a = std::min(ts.in[2 * ts.c], ts.in[2 * ts.c + 1]);
        const signed char b = std::max(ts.in[2 * ts.c], ts.in[2 * ts.c + 1]);
        const int even = (ts.numinc - margin) / 2;
        duel(a, b, even + margin, even);
        ++entries_played;
      }
      return true;
    };
  }
};

TEST_F(RoundLoop, StopsAfterTheRoundThatSettlesTheRanking) {
  margin = 4;
  Count k = build_schedule(ts.in, ts);
  ASSERT_TRUE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player()));
  EXPECT_GT(rounds_played, 1);
  EXPECT_LT(rounds_played, static_cast<int>(kDefaultRounds));
  EXPECT_EQ(ts.round, rounds_played);
  EXPECT_EQ(entries_played, 3u * static_cast<Count>(rounds_played)) << "whole rounds only";
  for (int r = 0; r < 3; ++r) EXPECT_EQ(ts.data[r][kPlayed], 20 * rounds_played) << "robot " << r;
}

TEST_F(RoundLoop, EqualRobotsPlayToTheLimitAndAQuitEndsTheRound) {
  margin = 0;
  ts.round_limit = 4;
  Count k = build_schedule(ts.in, ts);
  ASSERT_TRUE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player()));
  EXPECT_EQ(rounds_played, 4);
  EXPECT_EQ(entries_played, 12u);
  EXPECT_EQ(ts.bias, 9) << "the entries of the rounds before the last";
  unit::held().rounds = RoundSums{};
  rounds_played = 0;
  quit_at_entry = 2;
  ts.round = 1;
  k = build_schedule(ts.in, ts);
  EXPECT_FALSE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player()));
  EXPECT_EQ(rounds_played, 2);
  EXPECT_EQ(ts.round, 2);
  ts.settle = 0;
  rounds_played = 0;
  EXPECT_TRUE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player())) << "not in rounds: one round";
  EXPECT_EQ(rounds_played, 1);
}

// A resume goes on with the entries left of its round and then plays the
// rounds an uninterrupted tournament plays: the same figures at the end.
TEST_F(RoundLoop, AResumeGoesOnInItsRoundToTheSameEnd) {
  margin = 2;
  Count k = build_schedule(ts.in, ts);
  ASSERT_TRUE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player()));
  const int rounds = rounds_played;
  const auto data = ts.data;
  ASSERT_GT(rounds, 2);
  // Again, stopped after the first entry of round 2 as a save would leave it.
  unit::reset_state();
  SetUp();
  margin = 2;
  rounds_played = 0;
  k = build_schedule(ts.in, ts);
  quit_at_entry = 2;
  ASSERT_FALSE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player()));
  ts.c = 0;
  fold_round_entry(unit::held().rounds, entry_width(ts));
  const std::vector<signed char> left(ts.in.begin() + 2, ts.in.begin() + 6);
  const std::int32_t bias = ts.bias + 1;
  // The resume: the entries left of round 2 at the front of the table.
  std::copy(left.begin(), left.end(), ts.in.begin());
  ts.bias = bias;
  k = 2;
  quit_at_entry = -1;
  ASSERT_TRUE(play_rounds(k, rounds_of(ts, unit::held()), Controls{}, player()));
  EXPECT_EQ(ts.round, rounds);
  EXPECT_EQ(ts.data, data);
}

// The level a look needs is shown rounded up, the level reached rounded
// down: a text never asks less than the rule, nor claims more than it has.
TEST_F(Rounds, LevelsAreShownToATenthOfAPerCent) {
  EXPECT_EQ(needed_text(1, ts.settle, most_rounds(ts)), "99,5") << "95 % over 10 rounds";
  ts.round_limit = 3;
  EXPECT_EQ(needed_text(2, ts.settle, most_rounds(ts)), "98,4") << "1 - 5 % / 3 = 98,33..";
  ts.hour_limit = 1;
  EXPECT_EQ(needed_text(1, ts.settle, most_rounds(ts)), "97,5") << "no limit of rounds: 5 % / (1 x 2) at the first look";
  EXPECT_EQ(needed_text(4, ts.settle, most_rounds(ts)), "99,8") << "5 % / 20";
  EXPECT_EQ(reached_text(0.99749), "99,7");
  EXPECT_EQ(reached_text(0.995), "99,5");
  EXPECT_EQ(reached_text(1.0), "100,0");
  EXPECT_EQ(reached_text(0.5), "50,0");
}

TEST_F(Rounds, SumsTravelAsOneWord) {
  round(4);
  round(2);
  for (const auto& [set, sums] : unit::held().rounds.combinations) {
    const std::string word = sums_word(set, sums, 2);
    const auto back = sums_of_word(word, 2, ts.numrob);
    ASSERT_TRUE(back) << word;
    EXPECT_EQ(back->first, set);
    EXPECT_EQ(sums_word(back->first, back->second, 2), word);
  }
  const std::string good = "3,1,10,5,0,10,5,5,5,0,10,5,5,0,1,0,0";
  EXPECT_TRUE(sums_of_word(good, 2, ts.numrob));
  for (const std::string& bad : {std::string(), std::string("3"), good + ",0", good.substr(0, good.size() - 2),
                                "8" + good.substr(1), "7" + good.substr(1), "3,1,10,-5" + good.substr(8),
                                good.substr(0, good.size() - 1) + "x", "3,1,10,5,0,10,inf" + good.substr(15),
                                "3,1,10,5,0,10,1e999" + good.substr(15)})
    EXPECT_FALSE(sums_of_word(bad, 2, ts.numrob)) << bad;
}

// A resume reads the round, the seconds, the schedule's terms and the sums
// back, and refuses lines it cannot trust.
TEST_F(Rounds, AResumeGoesOnInTheSameRound) {
  ts.dirstring = "gara";
  ts.settle = 0;  // as a resume starts
  const std::string counters = "20\n10\n0\n20\n5\n0\n20\n5\n0\n";
  unit::MemFile f("0\n" + counters + "2\nS=90\nN=4\nI=3 125 3 1\nJ=3,2,20,10,0,20,10,10,5,0,20,5,5,0,2,0,0\nJ=5,2,20,10,0,20,10,10,5,0,20,5,5,0,2,0,0\n");
  Found<Count> k = read_saved_rest(ts, unit::held().rounds, f.get());
  ASSERT_TRUE(k) << k.failure().cause;
  EXPECT_EQ(*k, 0u);
  EXPECT_EQ(ts.settle, 90);
  EXPECT_EQ(ts.round_limit, 4);
  EXPECT_EQ(ts.round, 3);
  EXPECT_EQ(ts.played_secs, 125);
  EXPECT_EQ(ts.limrob, 3);
  EXPECT_TRUE(ts.ordine);
  EXPECT_EQ(unit::held().rounds.combinations.size(), 2u);
  EXPECT_EQ(unit::held().rounds.combinations.at(5).wins[0], 10);
  const struct {
    const char* lines;
    const char* cause;
  } faults[] = {
      {"S=90\nI=0 1 3 0\n", "gara.dat:13: \"0 1 3 0\" non e' il giro, i secondi giocati, il limite dei robot e l'ordine"},
      {"S=90\nI=2 1 4 0\n", "gara.dat:13: \"2 1 4 0\" non e' il giro, i secondi giocati, il limite dei robot e l'ordine"},
      {"S=90\nI=2 1\n", "gara.dat:13: \"2 1\" non e' il giro, i secondi giocati, il limite dei robot e l'ordine"},
      {"S=90\nJ=3,2\n", "gara.dat:13: \"3,2\" non sono le somme di una combinazione"},
      {"S=90\nJ=3,1,10,5,0,10,5,5,5,0,10,5,5,0,1,0,0\nJ=3,1,10,5,0,10,5,5,5,0,10,5,5,0,1,0,0\n", "gara.dat:14: \"3,1,10,5,0,10,5,5,5,0,10,5,5,0,1,0,0\" non sono le somme di una combinazione"},
      {"J=3,1,10,5,0,10,5,5,5,0,10,5,5,0,1,0,0\n", "gara.dat:13: le somme di un torneo a giri (J=) senza la sua confidenza (S=)"},
  };
  for (const auto& c : faults) {
    unit::held().rounds = RoundSums{};
    ts.settle = 0;
    unit::MemFile g("0\n" + counters + "2\n" + c.lines);
    Found<Count> bad = read_saved_rest(ts, unit::held().rounds, g.get());
    ASSERT_FALSE(bad) << c.lines;
    EXPECT_EQ(bad.failure().cause, c.cause);
  }
}

}  // namespace
