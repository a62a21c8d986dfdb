/*
 * Parses an engine's printed report into matches, survivors and scores, and reduces reports to
 * forms that tests can compare. parse_report finds the first match header and then moves one
 * Cursor through the text, with match reading each block and group each robot's entry. The
 * Cursor's position is the shared state: a successful read advances it, and whatever is left when
 * parsing stops becomes the tail. A malformed block is recorded as a GoogleTest failure at its
 * offset, so these functions belong inside a running test. match_lines and skeleton work on the
 * raw text and do not need a report that parses.
 */
#include "engine_report.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string_view>

namespace tools_test {

namespace {

// Failed reads leave the position where it was, so a caller can try another literal or report the
// exact spot. The position does not pass the end of the text, which keeps compare and substr from
// throwing.
class Cursor {
 public:
  explicit Cursor(const std::string& text) : text_(text) {}

  bool at(std::string_view literal) const { return text_.compare(pos_, literal.size(), literal) == 0; }
  bool take(std::string_view literal) {
    if (!at(literal)) return false;
    pos_ += literal.size();
    return true;
  }
  std::optional<long> number() {
    std::size_t end = pos_;
    while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
    // The cap of 12 digits keeps stol within a 64-bit long; a longer run of digits is refused, not
    // cut short.
    if (end == pos_ || end - pos_ > 12) return std::nullopt;
    long value = std::stol(text_.substr(pos_, end - pos_));
    pos_ = end;
    return value;
  }
  // `width` columns, right-aligned, wider only when the text does not fit:
  // the text without its padding, or nothing when the field is malformed.
  std::optional<std::string> field(std::size_t width, std::string_view until) {
    std::size_t end = text_.find(until, pos_);
    if (end == std::string::npos) return std::nullopt;
    std::string raw = text_.substr(pos_, end - pos_);
    // A line break in the field means that `until` was found only on a later line, so this entry
    // lacks it.
    if (raw.find('\n') != std::string::npos || raw.size() < width) return std::nullopt;
    std::size_t pad = raw.find_first_not_of(' ');
    if (pad == std::string::npos) pad = raw.size();
    // Padding is allowed only up to the width: in 14 columns "gamma.r" has 7 blanks before it,
    // while a name of 15 characters must start at once.
    if (raw.size() > width && pad > 0) return std::nullopt;
    pos_ = end;
    return raw.substr(pad);
  }
  // Returns false so that a parser can report and give up in one statement. ADD_FAILURE does not
  // end the test, so the caller still gets the matches read so far.
  bool fail(const std::string& what) const {
    ADD_FAILURE() << "report at offset " << pos_ << ": expected " << what << ", found \""
                  << text_.substr(pos_, 60) << "\"";
    return false;
  }
  std::size_t pos() const { return pos_; }

 private:
  // Held by reference, so the text must outlive the Cursor.
  const std::string& text_;
  std::size_t pos_ = 0;
};

// "   (N)" + name in 14 columns + ": " + the figures + two blanks, then a
// line break after the second position and a tab after any other.
bool group(Cursor& in, bool score, Group& out) {
  if (!in.take("   (")) return in.fail("\"   (\"");
  auto position = in.number();
  if (!position || !in.take(")")) return in.fail("a position");
  out.position = static_cast<int>(*position);
  // field stops in front of the delimiter, which is why each branch below takes it before reading
  // a number.
  auto name = in.field(14, score ? ": wins=" : ": damage=% ");
  if (!name) return in.fail("a name right-aligned in 14 columns");
  out.name = *name;
  if (score) {
    in.take(": wins=");
    auto wins = in.number();
    if (!wins || !in.take(" ties=")) return in.fail("wins=W ties=T");
    auto ties = in.number();
    if (!ties) return in.fail("a tie count");
    out.wins = *wins, out.ties = *ties;
  } else {
    in.take(": damage=% ");
    auto damage = in.number();
    if (!damage) return in.fail("a damage figure");
    out.damage = *damage;
  }
  if (!in.take(out.position == 2 ? "  \n" : "  \t")) return in.fail(out.position == 2 ? "blanks, line end" : "blanks, tab");
  return true;
}

bool match(Cursor& in, MatchReport& out) {
  // The result can be ignored because parse_report calls this only where at_match has seen this
  // text.
  in.take("\nMatch ");
  auto number = in.field(6, ":");
  if (!number || number->empty() || number->find_first_not_of("0123456789") != std::string::npos)
    return in.fail("a match number in 6 columns");
  out.number = std::stol(*number);
  if (!in.take(":  cycles = ")) return in.fail("\":  cycles = \"");
  auto cycles = in.number();
  if (!cycles || !in.take(":\n  Survivors:\n")) return in.fail("cycles, then the survivors");
  out.cycles = *cycles;
  while (in.at("   (")) {
    Group survivor;
    if (!group(in, false, survivor)) return false;
    out.survivors.push_back(survivor);
  }
  if (!in.take(out.survivors.empty() ? "mutual destruction\n" : "\n")) return in.fail("the end of the survivors");
  // A match without a score is valid: scores stays unset, which result_block tells apart from a
  // printed one.
  if (!in.take("  Cumulative score:\n")) return true;
  out.scores.emplace();
  while (in.at("   (")) {
    Group score;
    if (!group(in, true, score)) return false;
    out.scores->push_back(score);
  }
  if (!in.take("\n")) return in.fail("a line end after the score");
  return true;
}

// The character after "Match " decides: a blank or digit starts a match number, while a line such
// as "Match play starting." stays in the head or tail.
bool at_match(const std::string& text, std::size_t pos) {
  return text.compare(pos, 7, "\nMatch ") == 0 && pos + 7 < text.size() &&
         (text[pos + 7] == ' ' || std::isdigit(static_cast<unsigned char>(text[pos + 7])));
}

}  // namespace

Report parse_report(const std::string& text) {
  Report report;
  std::size_t first = 0;
  while (first < text.size() && !at_match(text, first)) first = text.find("\nMatch ", first + 1);
  // npos is larger than any size, so a search that found nothing ends here too, with the whole
  // text as head.
  if (first >= text.size()) {
    report.head = text;
    return report;
  }
  report.head = text.substr(0, first);
  Cursor in(text);
  in.take(report.head);
  while (at_match(text, in.pos())) {
    MatchReport m;
    // The broken match is dropped, and the tail starts where its parsing stopped, not at its
    // header.
    if (!match(in, m)) break;
    report.matches.push_back(std::move(m));
  }
  report.tail = text.substr(in.pos());
  return report;
}

// Scores are cumulative, so the last one printed covers the whole run; searching from the back
// skips later matches without one. No score at all gives an empty block.
std::vector<Group> result_block(const std::string& report) {
  auto parsed = parse_report(report);
  for (auto m = parsed.matches.rbegin(); m != parsed.matches.rend(); ++m)
    if (m->scores) return *m->scores;
  return {};
}

std::vector<std::string> match_lines(const std::string& report) {
  std::vector<std::string> matches;
  for (auto& line : split_lines(report))
    if (line.rfind("Match ", 0) == 0) matches.push_back(line);
  return matches;
}

std::string skeleton(const std::string& report) {
  // The lazy match stops at the first score, next match or end, and the lookahead leaves that text
  // in place. The list goes as a whole because the number of survivors varies with the outcome.
  static const std::regex survivors("  Survivors:\n[\\s\\S]*?(?=  Cumulative score:\n|\nMatch |$)");
  static const std::regex figures("(cycles = |wins=|ties=|damage=% )[0-9]+");
  std::string text = std::regex_replace(report, survivors, "  Survivors:\n<survivors>\n");
  return std::regex_replace(text, figures, "$1#");
}

}  // namespace tools_test
