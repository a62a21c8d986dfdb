// Reading an engine's report, strictly in the real engine's layout, so a
// test fails on any byte the real engine would not print.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools_test {

// "(N)name: damage=% D" of a survivor or "(N)name: wins=W ties=T" of a
// score; `name` is without the padding, empty for a blank position.
struct Group {
  int position = 0;
  std::string name;
  long wins = -1, ties = -1;  // of a score
  long damage = -1;           // of a survivor
};

struct MatchReport {
  long number = 0;
  long cycles = 0;
  std::vector<Group> survivors;                // none: "mutual destruction"
  std::optional<std::vector<Group>> scores;    // the cumulative score
};

struct Report {
  std::string head;  // before the first match
  std::vector<MatchReport> matches;
  std::string tail;  // after the last match
};

// Fails the current test where the matches are not laid out as the real
// engine lays them out; parsing stops there.
Report parse_report(const std::string& text);

// The last cumulative score; empty when the report has none.
std::vector<Group> result_block(const std::string& report);

// Lines starting with "Match ".
std::vector<std::string> match_lines(const std::string& report);

// The report with every count, cycle total and damage figure replaced by
// '#' and each match's survivor lines by one "<survivors>" line: what two
// runs must share whatever their outcomes.
std::string skeleton(const std::string& report);

}  // namespace tools_test
