// How much of the standings is chance: the spread a robot's efficiency
// would have if the same tournament (the same combinations, as many matches
// in each) were played again, and how sure it is that one robot is really
// ahead of another. Only the variation among the matches of a combination
// is chance; that a robot meets other opponents in other combinations is
// the schedule's, the same in every replay, and adds nothing.
#pragma once
#include <vector>

// A robot's matches in one combination, over all its runs there: how many,
// and the sums of its match scores and of their squares (a win scores 1, a
// tie pari / win, a loss 0; the efficiency is 100 times the mean score).
struct Cell {
  long long matches = 0;
  double sum = 0, sum_sq = 0;
};

// A combination of one match shows no variation of its own; there, and a
// little everywhere, the model is that each match of the robot is a draw
// from its whole tournament's results, with a win and a loss more. It
// counts as this many degrees of freedom beside a combination's own
// matches - 1.
inline constexpr double kModelDf = 1;

// Two robots in the combinations where both play: the matches, the sums of
// each one's scores, the least sum of the products of their scores that the
// runs' totals allow (a win of one is a loss of the other), and what each
// combination adds to their covariance.
struct Shared {
  long long matches = 0;
  double sum_a = 0, sum_b = 0, products = 0;
  double within = 0, weight = 0;
};
// Adds one combination where both play; with sign -1 takes it away again.
void add_shared(Shared& shared, long long matches, double sum_a, double sum_b, double products, int sign = 1);

// A robot's efficiency in percent, the variance of the efficiency that a
// replay would give (in percent squared), and its degrees of freedom;
// known from two matches.
struct Chance {
  bool known = false;
  double mean = 0, variance = 0, df = 0;
};
Chance chance(const std::vector<Cell>& cells);

// What chance() needs of a robot's cells, as sums that cells are added to
// (and taken from) one at a time, so that it costs the same however many
// combinations the robot has played: the totals, and per cell its own
// variation and the model's weight over its degrees of freedom, with
// their products for the degrees of freedom of the sum.
struct ChanceSums {
  double matches = 0, sum = 0, sum_sq = 0;
  double own = 0, model = 0, own_own = 0, own_model = 0, model_model = 0;
};
void add_cell(ChanceSums& sums, const Cell& cell, int sign = 1);
Chance chance(const ChanceSums& sums);
// The covariance of two robots' efficiencies (percent squared), of
// matches_a and matches_b matches in all.
double covariance(const Shared& shared, long long matches_a, long long matches_b);

// The whole degrees of freedom below df, at least 1. A df that is a whole
// number but for the last bits of its sums (15 come out as 14.999999999999998)
// counts as that number.
long long whole_degrees(double df);

// Student's t distribution with df degrees of freedom, at t.
double t_cdf(double t, double df);

// The difference of two robots' efficiencies (a's less b's), the standard
// deviation a replay would give it, and its degrees of freedom.
struct Difference {
  double mean = 0, sd = 0, df = 0;
};
Difference difference(const Chance& a, const Chance& b, double covariance);
// The probability that the expected difference is above 0.
double probability_above(const Difference& d);

// What a look at the standings must reach for a rule that looks after
// every round and stops at the first look where all is settled, so that it
// still errs with no more than 1 - confidence in all: that chance of error
// is spent over the looks. With at most `looks` looks (a limit of rounds),
// an equal share at each; with no known limit (0), a share 1 / (look x
// (look + 1)) at look `look` (from 1), which adds up to 1 however many
// looks there are.
double look_confidence(double confidence, int look, int looks);
