// The results archive: opened and checked before the first entry, one row
// per engine run, on the disk with every checkpoint (the save file syncs
// it) and at the end.
#include "results/archive.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/fatal.h"
#include "platform/clock.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "results/archive_cut.h"
#include "results/archive_rows.h"
#include "results/match_log.h"
#include "results/report.h"
#include "results/round_sums.h"
#include "text/csv.h"

ArchiveState archive_state;

namespace {

std::string reason() { return std::strerror(errno); }

[[noreturn]] void write_failed() {
  fatal("\nErrore nella scrittura dell'archivio " + ts.archive + "\n", ts.archive + ": " + reason());
}

// The fingerprint of the source the engine compiles, which the tournament
// cannot do without.
std::string fingerprint(int robot) {
  if (std::optional<std::string> digest = source_fingerprint(robot)) return *digest;
  const std::string why = reason();
  fatal("Errore nell'apertura dei files\n",
        ts.dirstring + build::separator + platform::robot_file(ts.srob[robot]) + ": " + why);
}

void add(std::int32_t& counter, long long value) {
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(value));
}

// The credited sets of an entry's combination in the score table.
void count_credit(const signed char* entry, const SetSums& sets, int width) {
  const std::uint32_t combination = combination_of(entry, width);
  for (int r = 0, m = 0; m < width; ++r) {
    if (!(combination >> r & 1u)) continue;
    auto& d = ts.data[r];
    add(d[kPlayed], sets.matches);
    add(d[kWon], sets.wins[m]);
    add(d[kTied], sets.ties[m]);
    ++m;
  }
}

// The sets the archive holds of an entry's combination (0: none).
const CombinationRuns* held_of(const ArchiveScan& scan, const signed char* entry, int width) {
  const auto held = scan.sets.combinations.find(combination_of(entry, width));
  return held == scan.sets.combinations.end() ? nullptr : &held->second;
}

// Takes the combinations the archive holds out of the k entries of the
// table, keeping the order of the others, and counts their runs: each
// one's first complete set, or with every_set all of them.
Count credit(Count k, const ArchiveScan& scan, bool every_set) {
  const int width = entry_width();
  Count kept = 0;
  for (Count e = 0; e < k; ++e) {
    const signed char* entry = &ts.in[static_cast<std::size_t>(e) * width];
    if (const CombinationRuns* held = held_of(scan, entry, width)) {
      count_credit(entry, every_set ? held->every : held->first, width);
      continue;
    }
    for (int p = 0; p < width; ++p) ts.in[static_cast<std::size_t>(kept) * width + p] = entry[p];
    ++kept;
  }
  ts.bias = static_cast<std::int32_t>(k - kept);
  return kept;
}

// A tournament in rounds: every complete round the archive holds counts,
// all the sets of each combination, and the round goes on with the
// combinations that have one set fewer than the most; a combination that
// has two fewer has a round missing, which no round of the schedule can
// fill in. The table then holds the round's combinations left.
Count credit_rounds(Count k, const ArchiveScan& scan) {
  const int width = entry_width();
  long long most = 0, least = -1;
  for (Count e = 0; e < k; ++e) {
    const CombinationRuns* held = held_of(scan, &ts.in[static_cast<std::size_t>(e) * width], width);
    const long long sets = held ? held->sets : 0;
    most = std::max(most, sets);
    least = least < 0 ? sets : std::min(least, sets);
  }
  if (most - least > 1)
    fatal("",
          ts.archive + ": un torneo a giri vuole giri interi, e qui gli incontri hanno da " + std::to_string(least) +
              " a " + std::to_string(most) + " serie complete");
  Count kept = 0;
  for (Count e = 0; e < k; ++e) {
    const signed char* entry = &ts.in[static_cast<std::size_t>(e) * width];
    const CombinationRuns* held = held_of(scan, entry, width);
    if (held && held->sets > 0) {
      count_credit(entry, held->every, width);
      add_entry_sums(combination_of(entry, width), held->every, width);
    }
    if (held && held->sets == most) continue;
    for (int p = 0; p < width; ++p) ts.in[static_cast<std::size_t>(kept) * width + p] = entry[p];
    ++kept;
  }
  if (most > 0) ts.round = static_cast<Int>(most);
  ts.bias = static_cast<std::int32_t>((most > 0 ? most - 1 : 0) * static_cast<long long>(k) + (k - kept));
  return kept;
}

void tell_credited(Count credited, Count k) {
  char line[160];
  std::snprintf(line, sizeof line, "Dall'archivio %s: %lu combinazioni gia' giocate, %lu da giocare\n",
                ts.archive.c_str(), static_cast<unsigned long>(credited), static_cast<unsigned long>(k));
  if (ts.quiet) {
    if (std::fputs(line, stdout) < 0 || std::fflush(stdout) != 0) {
      const int error = errno;
      fatal("", std::string("uscita standard: ") + std::strerror(error));
    }
  } else {
    console::print("%s", line);
    console::refresh();
  }
}

// Held while this process cuts or appends: tournaments may share the
// archive. A cut that a killed writer left unfinished is finished first.
struct Locked {
  Locked() {
    if (!platform::lock_records(archive_state.lock)) write_failed();
    if (std::string refusal; !finish_cut(ts.archive, ts.farchive, refusal)) {
      if (refusal.empty()) write_failed();
      fatal("\nErrore nella scrittura dell'archivio " + ts.archive + "\n", refusal);
    }
  }
  ~Locked() { platform::unlock_records(archive_state.lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// With the lock held.
void append_locked(const std::string& bytes) {
  const long long size = platform::records_size(ts.farchive);
  if (!platform::append_record(ts.farchive, bytes)) {
    const int error = errno;
    if (size >= 0) platform::cut_records(ts.farchive, size);  // a short write leaves no torn row behind
    errno = error;
    write_failed();
  }
}

void append(const std::string& bytes) {
  Locked lock;
  append_locked(bytes);
}

long long number_of(const std::string& field) {
  long long value = -1;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size() ? value : -1;
}

// The last complete row, which begins at at and ends at end: its robots
// and the place of its report in the log.
void read_last_row(long long at, long long end) {
  archive_state.reports.rows = true;
  std::string row;
  const auto take = [&row, end, at](std::string_view block) {
    row.append(block.substr(0, static_cast<std::size_t>(end - at) - row.size()));
    return row.size() < static_cast<std::size_t>(end - at);
  };
  if (!platform::read_records_from(ts.farchive, at, take)) write_failed();
  std::size_t from = 0;
  std::vector<std::string> fields;
  if (!csv::next_record(row, from, fields) || fields.size() != kArchiveFields) return;
  for (std::size_t g = 0; g < 4; ++g)
    if (const std::string& robot = fields[kArchiveLead + g * kArchiveGroup]; !robot.empty())
      archive_state.reports.robots.push_back(robot);
  archive_state.reports.last = {number_of(fields[kArchiveFields - 2]), number_of(fields[kArchiveFields - 1])};
}

void put_number(std::string& row, long long value) {
  char text[24];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  row.append(text, end);
}

// ISO 8601 in UTC, to the second; the text is made once a second.
const std::string& now_text() {
  const std::time_t now = std::time(nullptr);
  if (now != archive_state.shown) {
    std::tm utc{};
    char buf[32];
    platform::utc_time(now, utc);
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    archive_state.shown_text = buf;
    archive_state.shown = now;
  }
  return archive_state.shown_text;
}
}  // namespace

namespace {
// Whether a row after the save is one this tournament wrote then: a run of
// a combination still to play, by its number and its robots.
bool own_row(const std::vector<std::string>& f, Count k) {
  const int width = entry_width();
  if (f.size() != kArchiveFields || f[1] != std::to_string(width)) return false;
  const long long index = number_of(f[4]) - ts.bias - 1;
  if (index < 0 || index >= static_cast<long long>(k)) return false;
  std::uint32_t want = 0, got = 0;
  for (int p = 0; p < width; ++p) {
    want |= 1u << ts.in[static_cast<std::size_t>(index) * width + p];
    const std::size_t at = kArchiveLead + static_cast<std::size_t>(p) * kArchiveGroup;
    const std::string group = csv::field(f[at], true) + "," + f[at + 1];
    int r = 0;
    while (r < ts.numrob && archive_state.groups[r] != group) ++r;
    if (r == ts.numrob) return false;
    got |= 1u << r;
  }
  return want == got;
}

// A resumed tournament's archive holds what its save file saw, and perhaps
// rows of runs after it, which are played again: those rows go, and only
// those (another tournament's rows stay).
void cut_to_save(Count k) {
  const long long size = platform::records_size(ts.farchive), saved = ts.saved_archive_bytes;
  if (saved < 0 || size <= saved) {
    cut_to_saved(ts.archive, ts.archive, size, saved, [](long long) { return true; }, "");
    return;
  }
  const long long taken =
      cut_own_rows(ts.archive, ts.farchive, saved, [k](const std::vector<std::string>& f) { return own_row(f, k); });
  if (taken < 0) write_failed();
  if (taken > 0)
    platform::explain("%s: tolti %lld byte scritti dopo il salvataggio (quelle righe si rigiocano)", ts.archive.c_str(),
                      taken);
}

// The lock beside the archive, opened from the start directory with it.
void open_lock() {
  std::string refusal;
  archive_state.lock = platform::open_records_lock(ts.archive, refusal);
  if (archive_state.lock >= 0) return;
  if (refusal.empty()) write_failed();
  fatal("\nErrore nella scrittura dell'archivio " + ts.archive + "\n", ts.archive + ".lck: " + refusal);
}

// A new tournament makes the archive; a resumed one continues its own, or,
// when it is gone, a new one.
void open_archive(bool nuovo) {
  ts.farchive = platform::open_records(ts.archive, nuovo);
  // Rows another user could have written would be credited as played.
  if (ts.farchive >= 0) {
    if (const std::string why = platform::distrust_records(ts.farchive); !why.empty())
      fatal("\nErrore nella scrittura dell'archivio " + ts.archive + "\n", ts.archive + ": " + why);
    open_lock();
    return;
  }
  if (nuovo || errno != ENOENT) write_failed();
  ts.farchive = platform::open_records(ts.archive, true);
  if (ts.farchive < 0) write_failed();
  open_lock();
  ts.saved_archive_bytes = -1;
  platform::explain("%s: archivio non trovato: ne comincia uno nuovo, senza le righe delle %ld combinazioni gia' giocate",
                    ts.archive.c_str(), static_cast<long>(ts.bias));
}

// Reads the archive in one pass, with the lock held, and heads a new one.
ArchiveScan read_archive(bool nuovo, Count k, const ArchiveTerms& terms) {
  if (!nuovo) cut_to_save(k);
  ArchiveScan scan;
  ArchiveReader reader(scan, &terms);
  std::size_t size = 0;
  const auto take = [&reader, &size](std::string_view block) {
    reader.feed(block);
    size += block.size();
    return true;
  };
  if (!platform::read_records_from(ts.farchive, 0, take)) write_failed();
  reader.finish();
  Found<ArchiveScan> found = archive_found(ts.archive, std::move(scan));
  if (!found) stop(found.failure());
  scan = std::move(*found);
  for (const SkippedRow& row : scan.skipped)
    platform::explain_at_exit("%s:%ld: riga saltata: %s", ts.archive.c_str(), row.line, row.why.c_str());
  // A row torn by a power cut is never read, and nothing is written after it.
  if (size > scan.complete) {
    if (!platform::cut_records(ts.farchive, static_cast<long long>(scan.complete))) write_failed();
    platform::explain("%s: tolti %zu byte di una riga incompleta", ts.archive.c_str(), size - scan.complete);
  }
  if (scan.complete > scan.head.size())
    read_last_row(static_cast<long long>(scan.last_row), static_cast<long long>(scan.complete));
  if (scan.complete == 0) {
    scan.head = std::string(kArchiveHeader) + std::string(csv::kLineEnd);
    append_locked(scan.head);
    scan.complete = scan.head.size();
  }
  return scan;
}
}  // namespace

Count setup_archive(bool nuovo, Count k, bool every_set) {
  if (ts.archive.empty()) return k;
  std::vector<std::string> sources;
  for (int r = 0; r < ts.numrob; ++r) {
    sources.push_back(fingerprint(r));
    archive_state.groups[r] = csv::field(engine_name(r), true) + "," + sources.back();
  }
  open_archive(nuovo);
  ArchiveTerms terms = tournament_terms(sources);
  ArchiveScan scan;
  {
    Locked lock;
    scan = read_archive(nuovo, k, terms);
  }
  Count left = k;
  if (nuovo && scan.lines > 0) {
    left = every_set ? credit_rounds(k, scan) : credit(k, scan, false);
    tell_credited(k - left, left);
  }
  // The page goes on from what was read here.
  if (!ts.pagefile.empty()) archive_state.read = ArchiveRead{std::move(scan), std::move(terms)};
  return left;
}

std::optional<ArchiveRead> take_archive_read() {
  std::optional<ArchiveRead> read = std::move(archive_state.read);
  archive_state.read.reset();
  return read;
}

void archive_run(const signed char* entry, const std::array<RunResult, 4>& results, int robots, LogPlace place) {
  if (ts.farchive < 0) return;
  const long long number = static_cast<long long>(ts.bias) + ts.c + 1;
  archive_state.last_run = number == archive_state.last_entry ? archive_state.last_run + 1 : 1;
  archive_state.last_entry = number;
  std::string row = now_text();
  row += robots == 2 ? ",2," : ",4,";
  put_number(row, ts.numinc);
  row += ',';
  put_number(row, static_cast<long long>(ts.numinc) * ts.rep);
  row += ',';
  put_number(row, number);
  row += ',';
  put_number(row, archive_state.last_run);
  for (int p = 0; p < 4; ++p) {
    if (p >= robots) {
      row += ",,,,";
      continue;
    }
    row += ',';
    row += archive_state.groups[entry[p]];
    row += ',';
    put_number(row, results[p].wins);
    row += ',';
    put_number(row, results[p].ties);
  }
  row += ',';
  if (place.offset >= 0) put_number(row, place.offset);
  row += ',';
  if (place.length >= 0) put_number(row, place.length);
  row += csv::kLineEnd;
  if (ts.rep <= 1) return append(row);
  archive_state.held += row;
  if (archive_state.last_run < ts.rep) return;
  append(archive_state.held);
  archive_state.held.clear();
}

const ArchivedReports& archived_reports() { return archive_state.reports; }

void close_archive() {
  if (ts.farchive < 0) return;
  if (!archive_state.held.empty()) append(archive_state.held);
  archive_state.held.clear();
  if (!platform::sync_records(ts.farchive)) write_failed();
  platform::close_records(ts.farchive);
  ts.farchive = -1;
  platform::close_records(archive_state.lock);
  archive_state.lock = -1;
}
