#include "results/chance.h"

#include <algorithm>
#include <cmath>

namespace {
// The per-match variance of a sum of scores over n matches, as a sample.
double sample_variance(double sum, double sum_sq, double n) {
  return n > 1 ? std::max(0.0, sum_sq - sum * sum / n) / (n - 1) : 0;
}

// How much the model weighs beside a combination of `matches` matches.
double model_weight(long long matches) { return kModelDf / (static_cast<double>(matches) - 1 + kModelDf); }
}  // namespace

void add_shared(Shared& shared, long long matches, double sum_a, double sum_b, double products, int sign) {
  const double n = static_cast<double>(matches), k = sign;
  shared.matches += sign * matches;
  shared.sum_a += k * sum_a;
  shared.sum_b += k * sum_b;
  shared.products += k * products;
  shared.within += k * (n * (products - sum_a * sum_b / n) / (n - 1 + kModelDf));
  shared.weight += k * (n * model_weight(matches));
}

void add_cell(ChanceSums& sums, const Cell& cell, int sign) {
  const double m = static_cast<double>(cell.matches), df = m - 1 + kModelDf, k = sign;
  const double own = m * std::max(0.0, cell.sum_sq - cell.sum * cell.sum / m) / df, model = m * kModelDf / df;
  sums.matches += k * m;
  sums.sum += k * cell.sum;
  sums.sum_sq += k * cell.sum_sq;
  sums.own += k * own;
  sums.model += k * model;
  sums.own_own += k * own * own / df;
  sums.own_model += k * own * model / df;
  sums.model_model += k * model * model / df;
}

// Each combination's per-match variance is its own matches' sample
// variance, with the model's beside it (weighed as kModelDf matches more);
// a replay varies by the sum over combinations of matches x that. A
// cell's part is own + v x model, v the model's variance: the sums give
// the total and the Satterthwaite sum of part squared over df at once.
Chance chance(const ChanceSums& s) {
  Chance out;
  const double n = s.matches;
  if (n < 1) return out;
  out.mean = 100 * s.sum / n;
  if (n < 2) return out;
  out.known = true;
  // The model counts a win and a loss more, so that a robot that won (or
  // lost) every match is not taken as certain to.
  const double v = sample_variance(s.sum + 1, s.sum_sq + 1, n + 2);
  const double total = s.own + v * s.model;
  const double spread = s.own_own + 2 * v * s.own_model + v * v * s.model_model;
  out.variance = 1e4 * total / (n * n);
  // Satterthwaite's degrees of freedom of the sum.
  out.df = spread > 0 ? total * total / spread : n - 1;
  return out;
}

Chance chance(const std::vector<Cell>& cells) {
  ChanceSums sums;
  for (const Cell& c : cells) add_cell(sums, c);
  return chance(sums);
}

double covariance(const Shared& shared, long long matches_a, long long matches_b) {
  if (shared.matches < 2 || matches_a < 1 || matches_b < 1) return 0;
  const double n = static_cast<double>(shared.matches);
  // As in chance(), a win and a loss more for each: a win of one robot
  // against a loss of the other, and the other way round.
  const double model = (shared.products - (shared.sum_a + 1) * (shared.sum_b + 1) / (n + 2)) / (n + 1);
  return 1e4 * (shared.within + shared.weight * model) /
         (static_cast<double>(matches_a) * static_cast<double>(matches_b));
}

long long whole_degrees(double df) { return std::max(1LL, static_cast<long long>(std::floor(df * (1 + 1e-12)))); }

// For whole degrees of freedom the distribution has a closed form (a
// finite series in the cosine of atan(t / sqrt(df))); fractional ones are
// taken down to the whole number below, which errs on the side of doubt.
double t_cdf(double t, double df) {
  const long long nu = whole_degrees(df);
  if (nu > 2000) return 0.5 * std::erfc(-t / std::sqrt(2.0));
  const double theta = std::atan(std::fabs(t) / std::sqrt(static_cast<double>(nu)));
  const double c2 = std::cos(theta) * std::cos(theta), s = std::sin(theta);
  double inside;  // P(|T| < |t|)
  if (nu % 2 == 1) {
    double term = std::cos(theta), series = nu > 1 ? term : 0;
    for (long long k = 3; k <= nu - 2; k += 2) series += term *= c2 * static_cast<double>(k - 1) / static_cast<double>(k);
    inside = 2 / M_PI * (theta + s * series);
  } else {
    double term = 1, series = 1;
    for (long long k = 2; k <= nu - 2; k += 2) series += term *= c2 * static_cast<double>(k - 1) / static_cast<double>(k);
    inside = s * series;
  }
  return t >= 0 ? 0.5 + inside / 2 : 0.5 - inside / 2;
}

Difference difference(const Chance& a, const Chance& b, double covariance) {
  return {a.mean - b.mean, std::sqrt(std::max(0.0, a.variance + b.variance - 2 * covariance)), std::min(a.df, b.df)};
}

double probability_above(const Difference& d) {
  if (!(d.sd > 0)) return d.mean > 0 ? 1 : d.mean < 0 ? 0 : 0.5;
  return t_cdf(d.mean / d.sd, d.df);
}

double look_confidence(double confidence, int look, int looks) {
  if (looks > 0) return 1 - (1 - confidence) / looks;
  const double n = std::max(1, look);
  return 1 - (1 - confidence) / (n * (n + 1));
}
