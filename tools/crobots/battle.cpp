#include "battle.h"
#include "strengths.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

std::uint64_t mix(std::uint64_t x) {  // splitmix64 finaliser
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

class Random {
 public:
  explicit Random(std::uint64_t state) : state_(state) {}
  std::uint64_t below(std::uint64_t bound) { return mix(state_++) % bound; }
  double unit() { return static_cast<double>(mix(state_++) >> 11) * 0x1.0p-53; }  // in [0, 1)

 private:
  std::uint64_t state_;
};

constexpr long motion_step = 15;  // the engine counts cycles in these steps

// Cycles a match lasted: a tie runs to the first step at or past the limit,
// a win ends at some step before it.
long match_cycles(bool tie, long cycle_limit, Random& random) {
  const long steps_to_limit = cycle_limit > 0 ? (cycle_limit + motion_step - 1) / motion_step : 0;
  if (tie || steps_to_limit < 2) return steps_to_limit * motion_step;
  return motion_step * (1 + static_cast<long>(random.below(static_cast<std::uint64_t>(steps_to_limit - 1))));
}

// The robots still running at the end, as positions in the canonical order.
std::vector<std::size_t> draw_top(Random& random, const std::vector<double>& weights,
                                  const std::vector<std::uint64_t>& strength, std::uint64_t total_strength) {
  const std::size_t n = strength.size();
  std::vector<std::size_t> top;
  if (n >= 2 && random.below(100) < static_cast<std::uint64_t>(tie_percent)) {
    std::vector<std::size_t> pool(n);
    std::iota(pool.begin(), pool.end(), 0);
    std::size_t tied = 2 + random.below(n - 1);
    for (std::size_t k = 0; k < tied; ++k) {
      std::swap(pool[k], pool[k + random.below(n - k)]);
      top.push_back(pool[k]);
    }
    std::sort(top.begin(), top.end());
  } else if (!weights.empty()) {
    double pick = random.unit() * std::accumulate(weights.begin(), weights.end(), 0.0);
    std::size_t k = 0;
    while (k + 1 < n && pick >= weights[k]) pick -= weights[k++];
    top.push_back(k);
  } else {
    std::uint64_t pick = random.below(total_strength);
    std::size_t k = 0;
    while (pick >= strength[k]) pick -= strength[k++];
    top.push_back(k);
  }
  return top;
}

}  // namespace

Battle fight(const std::vector<Robot>& robots, long matches, long cycle_limit, const Draw& draw) {
  const std::size_t n = robots.size();
  std::vector<std::uint64_t> source_hash(n);
  for (std::size_t i = 0; i < n; ++i) source_hash[i] = fnv1a(robots[i].source);

  // Canonical order: by name, then by source, so the command-line order is
  // lost, unless it is to count.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  if (!draw.in_order)
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (robots[a].name != robots[b].name) return robots[a].name < robots[b].name;
      return source_hash[a] < source_hash[b];
    });

  std::uint64_t set_key = mix(draw.seed);
  std::vector<std::uint64_t> strength;
  std::vector<double> weights;
  for (std::size_t i : order) {
    // Seeded from the clock, a match is the real engine's: of the sources in
    // their order, whatever the robots' names.
    if (!draw.in_order) set_key = mix(set_key ^ fnv1a(robots[i].name));
    set_key = mix(set_key ^ source_hash[i]);
    strength.push_back(1 + (source_hash[i] >> 32) % 9);
    if (!draw.weights.empty()) weights.push_back(draw.weights[i]);
  }
  const std::uint64_t total_strength = std::accumulate(strength.begin(), strength.end(), std::uint64_t{0});

  Battle battle;
  for (long match = 1; match <= matches; ++match) {
    Random random(mix(set_key ^ mix(static_cast<std::uint64_t>(match))));
    const std::vector<std::size_t> top = draw_top(random, weights, strength, total_strength);

    // Drawn after the outcome, so the outcomes stay those of earlier versions.
    Match result;
    result.cycles = match_cycles(top.size() > 1, cycle_limit, random);
    std::vector<std::pair<std::size_t, long>> survivors;
    for (std::size_t k : top) survivors.emplace_back(order[k], static_cast<long>(random.below(100)));
    std::sort(survivors.begin(), survivors.end());
    for (auto [i, damage] : survivors) {
      result.survivors.push_back(i);
      result.damage.push_back(damage);
    }
    battle.push_back(std::move(result));
  }
  return battle;
}

}  // namespace engine
