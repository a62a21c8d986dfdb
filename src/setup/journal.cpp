// A journal line: "DONE LOG ARCHIVE R:P:W:T ...\n", DONE the entries done
// in all runs once the entry was completed, LOG and ARCHIVE the lengths of
// the log and the archive then (-1 without them), and for each robot whose
// counters changed its number and what it gained in matches played, won
// and tied. A tournament in rounds adds "J=" and the sums of the entry's
// runs (results/round_sums.h).
#include "setup/journal.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "core/places.h"
#include "model/settings.h"
#include "platform/files.h"
#include "platform/records.h"
#include "results/round_sums.h"
#include "setup/init.h"
#include "setup/startup.h"
#include "text/digest.h"
#include "text/words.h"

namespace {
constexpr const char* kHead = "qzl-diario 1 ";

struct Change {
  int robot = 0;
  long long gained[3]{};
};

struct Line {
  long long done = 0, log_bytes = -1, archive_bytes = -1;
  std::vector<Change> changes;
  // In rounds: the entry's combination and the sums of its runs.
  std::uint32_t set = 0;
  SetSums sums;
};

std::optional<long long> number_of(const std::string& word) { return parse_number(word); }

std::optional<Change> change_of(const std::string& word, int numrob) {
  Change c;
  std::string parts[4];
  int n = 0;
  for (char ch : word) {
    if (ch == ':') {
      if (++n > 3) return std::nullopt;
    } else {
      parts[n] += ch;
    }
  }
  if (n != 3) return std::nullopt;
  auto robot = number_of(parts[0]);
  if (!robot || *robot < 0 || *robot >= numrob) return std::nullopt;
  c.robot = static_cast<int>(*robot);
  for (int i = 0; i < 3; ++i) {
    auto g = number_of(parts[i + 1]);
    if (!g) return std::nullopt;
    c.gained[i] = *g;
  }
  return c;
}

// A whole line (its line end included), or nothing.
std::optional<Line> line_of(const std::string& text, int width, int numrob) {
  std::istringstream in(text);
  std::string done, log, archive;
  if (!(in >> done >> log >> archive)) return std::nullopt;
  Line line;
  auto d = number_of(done), l = number_of(log), a = number_of(archive);
  if (!d || !l || !a) return std::nullopt;
  line.done = *d;
  line.log_bytes = *l;
  line.archive_bytes = *a;
  for (std::string word; in >> word;) {
    if (word.starts_with("J=")) {
      auto sums = sums_of_word(word.substr(2), width, numrob);
      if (!sums || line.set != 0) return std::nullopt;
      line.set = sums->first;
      line.sums = sums->second;
      continue;
    }
    auto c = change_of(word, numrob);
    if (!c) return std::nullopt;
    line.changes.push_back(*c);
  }
  return line;
}

// The length of a file of the start directory, or -1.
long long length_of(const std::string& path) {
  platform::FilePtr fp(platform::open_file(path, "rb"));
  return fp ? platform::file_size(fp.get()) : -1;
}

// Whether line completes the first entry of the table: it follows the
// done count, it changes the entry's robots and no other, and the log
// and the archive hold what it counts.
bool completes_first(const TournamentState& s, const Line& line, Count k, long long log_length,
                     long long archive_length) {
  if (k == 0 || line.done != static_cast<long long>(s.bias) + 1) return false;
  if (line.log_bytes > log_length || line.archive_bytes > archive_length) return false;
  if ((line.log_bytes < 0) != (s.saved_log_bytes < 0) || (line.archive_bytes < 0) != (s.saved_archive_bytes < 0))
    return false;
  const int width = entry_width(s);
  std::uint32_t entry = 0, changed = 0;
  for (int p = 0; p < width; ++p) entry |= 1u << s.in[static_cast<std::size_t>(p)];
  for (const Change& c : line.changes) changed |= 1u << c.robot;
  // A tournament in rounds counts the entry's runs too.
  if (in_rounds(s) ? line.set != entry : line.set != 0) return false;
  return entry == changed && line.changes.size() == static_cast<std::size_t>(width);
}

void add(std::int32_t& counter, long long value) {
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(value));
}

// Counts the first entry of the table as line says and takes it off.
void take_first(TournamentState& s, RoundSums& rounds, const Line& line, Count k) {
  for (const Change& c : line.changes)
    for (int i = 0; i < 3; ++i) add(s.data[c.robot][i], c.gained[i]);
  const std::size_t width = static_cast<std::size_t>(entry_width(s));
  std::memmove(s.in.data(), s.in.data() + width, (static_cast<std::size_t>(k) - 1) * width);
  add_entry_sums(rounds, line.set, line.sums, entry_width(s));
  s.bias = static_cast<std::int32_t>(line.done);
  s.saved_log_bytes = line.log_bytes;
  s.saved_archive_bytes = line.archive_bytes;
}
}  // namespace

std::string journal_file_name(const std::string& dir) { return dir + ".jnl"; }

std::string save_file_fingerprint(const std::string& dir, long long& bytes) {
  platform::FilePtr fp(platform::open_file(save_file_name(dir), "rb"));
  bytes = fp ? platform::file_size(fp.get()) : 0;
  if (!fp) return {};
  return sha256_hex(fp.get()).value_or("");
}

std::string journal_head(const std::string& fingerprint) { return kHead + fingerprint + "\n"; }

std::string journal_line(const TournamentState& s, const Played& before, const Played& after) {
  std::string text = std::to_string(static_cast<long long>(after.done) + s.bias) + " " +
                     std::to_string(after.log_bytes) + " " + std::to_string(after.archive_bytes);
  for (int r = 0; r < s.numrob; ++r) {
    const auto& b = before.data[r];
    const auto& a = after.data[r];
    if (a == b) continue;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of
    // a literal put before a temporary string.
    text += ' ';
    text += std::to_string(r);
    for (int i = 0; i < 3; ++i) {
      text += ':';
      text += std::to_string(static_cast<long long>(a[i]) - static_cast<long long>(b[i]));
    }
  }
  if (in_rounds(s)) text += " J=" + sums_word(after.set, after.sums, entry_width(s));
  return text + "\n";
}

Found<Count> apply_journal(TournamentState& s, RoundSums& rounds, Count k) {
  const std::string journal = journal_file_name(s.dirstring);
  const int fd = platform::open_records(journal, false);
  if (fd < 0) return k;
  if (const std::string why = platform::distrust_records(fd); !why.empty()) {
    platform::close_records(fd);
    return list_fault(1, journal + ": " + why + ": non lo applico");
  }
  std::string content;
  long long base = 0;
  const bool read = platform::read_records(fd, content);
  platform::close_records(fd);
  const std::size_t head_end = content.find('\n');
  if (!read || head_end == std::string::npos ||
      content.substr(0, head_end + 1) != journal_head(save_file_fingerprint(s.dirstring, base)))
    return k;
  const long long log_length = s.log != LogMode::none ? length_of(log_file_name(s.dirstring)) : -1;
  const long long archive_length = s.archive.empty() ? -1 : length_of(s.archive);
  for (std::size_t at = head_end + 1; at < content.size();) {
    const std::size_t end = content.find('\n', at);
    if (end == std::string::npos) break;  // torn by a power cut
    std::optional<Line> line = line_of(content.substr(at, end - at), entry_width(s), s.numrob);
    if (!line || !completes_first(s, *line, k, log_length, archive_length)) break;
    take_first(s, rounds, *line, k);
    --k;
    at = end + 1;
  }
  return k;
}
