// The report's last 4 words per robot are: a word, the robot's name, its
// wins after '=', its ties after '='.
#include "engine/report.h"

#include <algorithm>
#include <optional>

#include "platform/reading.h"
#include "text/numbers.h"

namespace {
// How far into a report the engine's opening words are looked for: past
// what it prints of the robots it compiles.
constexpr std::size_t kOpeningWithin = 1 << 16;

// Word T - back of the report (T is the last word).
const std::string& from_end(const ReportTail& tail, int back) {
  return tail.words[tail.words.size() - 1 - back];
}

// Why a report cut short is not whole, or nothing: an engine ends its last
// line, and the 1.2 engine, which opens with kOpening, closes with kTrailer.
std::optional<std::string> cut_short(const ReportTail& tail, bool closed, int fd) {
  if (tail.words.empty()) return "il resoconto del motore e' vuoto";
  if (!tail.line_end) return "il resoconto del motore e' troncato: l'ultima riga non finisce";
  if (!closed && head_holds(fd, kOpening, kOpeningWithin))
    return "il resoconto del motore e' troncato: manca la chiusura \"Match play finished.\"";
  return std::nullopt;
}

// Why the results of a report read whole cannot be counted, or nothing.
std::optional<Failure> refusal(const ReportTail& tail, const std::string& shown,
                               const std::vector<std::string>& names, long long matches) {
  const int robots = static_cast<int>(names.size());
  const std::string seen = " (vedi " + shown + ")";
  if (!result_block_ok(tail, robots))
    return Failure{kCompileFailed, shown + ": il resoconto del motore non ha i risultati di " +
                                       std::to_string(robots) + " robot"};
  if (const int position = disqualified_position(tail, names); position >= 0)
    return Failure{kCompileFailed, engine_name(names[position]) + ": non compilato dal motore" + seen};
  for (int p = 0; p < robots; ++p)
    if (const RunResult r = result_of(tail, p, robots); !possible_result(r, matches))
      return Failure{kCompileFailed, shown + ": risultati impossibili per " + engine_name(names[p]) + ": " +
                                         std::to_string(r.wins) + " vinte e " + std::to_string(r.ties) +
                                         " patte su " + std::to_string(matches) + " partite"};
  return std::nullopt;
}
}  // namespace

std::size_t report_words_wanted(int robots) { return static_cast<std::size_t>(4 * robots) + kTrailer.size(); }

// A report the engine did not write whole is refused like one whose robot
// did not compile; a full disk is the likely reason, and is named.
Found<std::array<RunResult, 4>> judge_report(ReportTail tail, int fd, const platform::At& file,
                                             const std::string& shown, const std::vector<std::string>& names,
                                             long long matches) {
  const bool closed = drop_trailer(tail);
  if (std::optional<std::string> cut = cut_short(tail, closed, fd))
    return Failure{kCompileFailed, shown + ": " + *cut + (platform::disk_full(file) ? " (il disco e' pieno)" : "")};
  if (std::optional<Failure> why = refusal(tail, shown, names, matches)) return *why;
  return results_of(tail, static_cast<int>(names.size()));
}

bool drop_trailer(ReportTail& tail) {
  auto& w = tail.words;
  if (w.size() < kTrailer.size() || !std::equal(kTrailer.begin(), kTrailer.end(), w.end() - kTrailer.size()))
    return false;
  w.resize(w.size() - kTrailer.size());
  return true;
}

std::string engine_name(const std::string& srob) { return srob.substr(0, srob.find(' ')); }

bool name_matches(const std::string& word, const std::string& srob) {
  std::size_t n = 0;
  while (n < word.size() && srob.find(word[n]) != std::string::npos) ++n;
  return srob.size() >= 1 && n == srob.size() - 1;
}

int disqualified_position(const ReportTail& tail, const std::vector<std::string>& names) {
  const int robots = static_cast<int>(names.size());
  auto name_word = [&](int j) -> const std::string& { return from_end(tail, 4 * (robots - 1 - j) + 2); };
  auto carried = [&](const std::string& name) {
    for (int g = 0; g < robots; ++g)
      if (name_word(g) == name || name_word(g) == name + ":") return true;
    return false;
  };
  // The engine moves the robots that compiled to the front, so the first
  // group that names another robot is the first one that did not compile.
  for (int j = 0; j < robots; ++j) {
    if (name_matches(name_word(j), names[j])) continue;
    // The set-of-characters test cannot tell anagrams apart; the robot to
    // name is the one whose exact name no group carries.
    for (int k = 0; k < robots; ++k)
      if (!carried(engine_name(names[k]))) return k;
    return j;
  }
  // A duel with one robot left names the survivor twice; two robots of a
  // tournament never share an engine name, so the repeat is the sign even
  // when the names are made of the same characters.
  if (robots == 2 && name_word(0) == name_word(1)) {
    const std::string first = engine_name(names[0]);
    return name_word(0) == first || name_word(0) == first + ":" ? 1 : 0;
  }
  return -1;
}

bool result_block_ok(const ReportTail& tail, int robots) {
  if (tail.words.size() < static_cast<std::size_t>(4 * robots)) return false;
  for (int j = 0; j < robots; ++j) {
    const int wins_back = 4 * (robots - 1 - j) + 1;  // third word of group j
    if (from_end(tail, wins_back).find('=') == std::string::npos) return false;
    if (from_end(tail, wins_back - 1).find('=') == std::string::npos) return false;
  }
  return true;
}

bool possible_result(const RunResult& result, long long matches) {
  return result.wins >= 0 && result.ties >= 0 && static_cast<long long>(result.wins) + result.ties <= matches;
}

RunResult result_of(const ReportTail& tail, int position, int robots) {
  const int wins_back = 4 * (robots - 1 - position) + 1;
  return {getval(from_end(tail, wins_back)), getval(from_end(tail, wins_back - 1))};
}

std::array<RunResult, 4> results_of(const ReportTail& tail, int robots) {
  std::array<RunResult, 4> results{};
  for (int j = 0; j < robots; ++j) results[j] = result_of(tail, j, robots);
  return results;
}
