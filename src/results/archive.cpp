// The results archive: opened and checked before the first entry, one row
// per engine run, on the disk with every checkpoint (the save file syncs
// it) and at the end.
#include "results/archive.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "model/settings.h"
#include "platform/clock.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/screen.h"
#include "results/archive_cut.h"
#include "results/archive_rows.h"
#include "results/match_log.h"
#include "results/report.h"
#include "results/round_sums.h"
#include "text/csv.h"

namespace {

std::string reason() { return std::strerror(errno); }

// Adds to a 32-bit counter as the score table counts: modulo 2^32.
void add(std::int32_t& counter, long long value) {
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(value));
}

// The credited sets of an entry's combination, added to the score table.
void count_credit(ScoreTable& data, const signed char* entry, const SetSums& sets, int width) {
  const std::uint32_t combination = combination_of(entry, width);
  for (int r = 0, m = 0; m < width; ++r) {
    if (!(combination >> r & 1u)) continue;
    auto& d = data[r];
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

void keep_entry(ScheduleCredit& credit, const signed char* entry, int width) {
  credit.kept.insert(credit.kept.end(), entry, entry + width);
  ++credit.left;
}

// Takes the combinations the archive holds out of the k entries of the
// schedule, keeping the order of the others, and counts their runs: each
// one's first complete set, or with every_set all of them.
ScheduleCredit credit_fixed(const signed char* schedule, Count k, int width, const ArchiveScan& scan,
                            bool every_set) {
  ScheduleCredit credit;
  for (Count e = 0; e < k; ++e) {
    const signed char* entry = &schedule[static_cast<std::size_t>(e) * width];
    if (const CombinationRuns* held = held_of(scan, entry, width)) {
      count_credit(credit.added, entry, every_set ? held->every : held->first, width);
      continue;
    }
    keep_entry(credit, entry, width);
  }
  credit.bias = static_cast<std::int32_t>(k - credit.left);
  return credit;
}

// A tournament in rounds: every complete round the archive holds counts,
// all the sets of each combination, and the round goes on with the
// combinations that have one set fewer than the most; a combination that
// has two fewer has a round missing, which no round of the schedule can
// fill in. The schedule then holds the round's combinations left.
Found<ScheduleCredit> credit_rounds(const signed char* schedule, Count k, int width, const ArchiveScan& scan,
                                    const std::string& archive) {
  long long most = 0, least = -1;
  for (Count e = 0; e < k; ++e) {
    const CombinationRuns* held = held_of(scan, &schedule[static_cast<std::size_t>(e) * width], width);
    const long long sets = held ? held->sets : 0;
    most = std::max(most, sets);
    least = least < 0 ? sets : std::min(least, sets);
  }
  if (most - least > 1)
    return Failure{"", archive + ": un torneo a giri vuole giri interi, e qui gli incontri hanno da " +
                           std::to_string(least) + " a " + std::to_string(most) + " serie complete"};
  ScheduleCredit credit;
  for (Count e = 0; e < k; ++e) {
    const signed char* entry = &schedule[static_cast<std::size_t>(e) * width];
    const CombinationRuns* held = held_of(scan, entry, width);
    if (held && held->sets > 0) {
      count_credit(credit.added, entry, held->every, width);
      credit.round_sets.emplace_back(combination_of(entry, width), held->every);
    }
    if (held && held->sets == most) continue;
    keep_entry(credit, entry, width);
  }
  if (most > 0) credit.round = static_cast<Int>(most);
  credit.bias =
      static_cast<std::int32_t>((most > 0 ? most - 1 : 0) * static_cast<long long>(k) + (k - credit.left));
  return credit;
}

long long number_of(const std::string& field) {
  long long value = -1;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size() ? value : -1;
}

void put_number(std::string& row, long long value) {
  char text[24];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  row.append(text, end);
}
}  // namespace

Found<ScheduleCredit> credit_schedule(const signed char* schedule, Count k, int width, const ArchiveScan& scan,
                                      bool every_set, const std::string& archive) {
  if (every_set) return credit_rounds(schedule, k, width, scan, archive);
  return credit_fixed(schedule, k, width, scan, false);
}

void apply_credit(const ScheduleCredit& credit, int width, const CreditTarget& target) {
  std::copy(credit.kept.begin(), credit.kept.end(), target.schedule.begin());
  for (int r = 0; r < kMaxRobots; ++r)
    for (int counter = 0; counter < 3; ++counter) add(target.data[r][counter], credit.added[r][counter]);
  for (const auto& [combination, sets] : credit.round_sets) add_entry_sums(target.rounds, combination, sets, width);
  if (credit.round > 0) target.round = credit.round;
  target.bias = credit.bias;
}

std::optional<Failure> tell_credited(const std::string& archive, Count credited, Count left, bool quiet) {
  char line[160];
  std::snprintf(line, sizeof line, "Dall'archivio %s: %lu combinazioni gia' giocate, %lu da giocare\n",
                archive.c_str(), static_cast<unsigned long>(credited), static_cast<unsigned long>(left));
  if (quiet) {
    if (std::fputs(line, stdout) < 0 || std::fflush(stdout) != 0) {
      const int error = errno;
      return Failure{"", std::string("uscita standard: ") + std::strerror(error)};
    }
  } else {
    console::print("%s", line);
    console::refresh();
  }
  return std::nullopt;
}

Failure Archive::write_failed() const {
  return {"\nErrore nella scrittura dell'archivio " + name_ + "\n", name_ + ": " + reason()};
}

// Taken while this process cuts or appends: tournaments may share the
// archive. A cut that a killed writer left unfinished is finished first.
std::optional<Failure> Archive::lock() {
  if (!platform::lock_records(lock_)) return write_failed();
  if (std::string refusal; !finish_cut(name_, fd_, refusal)) {
    if (refusal.empty()) return write_failed();
    return Failure{"\nErrore nella scrittura dell'archivio " + name_ + "\n", refusal};
  }
  return std::nullopt;
}

// With the lock held.
std::optional<Failure> Archive::append_locked(const std::string& bytes) {
  const long long size = platform::records_size(fd_);
  if (!platform::append_record(fd_, bytes)) {
    const int error = errno;
    if (size >= 0) platform::cut_records(fd_, size);  // a short write leaves no torn row behind
    errno = error;
    return write_failed();
  }
  return std::nullopt;
}

std::optional<Failure> Archive::append(const std::string& bytes) {
  std::optional<Failure> failed = lock();
  if (!failed) failed = append_locked(bytes);
  platform::unlock_records(lock_);
  return failed;
}

// The last complete row, which begins at at and ends at end: its robots
// and the place of its report in the log.
std::optional<Failure> Archive::read_last_row(long long at, long long end) {
  reports_.rows = true;
  std::string row;
  const auto take = [&row, end, at](std::string_view block) {
    row.append(block.substr(0, static_cast<std::size_t>(end - at) - row.size()));
    return row.size() < static_cast<std::size_t>(end - at);
  };
  if (!platform::read_records_from(fd_, at, take)) return write_failed();
  std::size_t from = 0;
  std::vector<std::string> fields;
  if (!csv::next_record(row, from, fields) || fields.size() != kArchiveFields) return std::nullopt;
  for (std::size_t g = 0; g < 4; ++g)
    if (const std::string& robot = fields[kArchiveLead + g * kArchiveGroup]; !robot.empty())
      reports_.robots.push_back(robot);
  reports_.last = {number_of(fields[kArchiveFields - 2]), number_of(fields[kArchiveFields - 1])};
  return std::nullopt;
}

// ISO 8601 in UTC, to the second; the text is made once a second.
const std::string& Archive::now_text() {
  const std::time_t now = std::time(nullptr);
  if (now != shown_) {
    std::tm utc{};
    char buf[32];
    platform::utc_time(now, utc);
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    shown_text_ = buf;
    shown_ = now;
  }
  return shown_text_;
}

// Whether a row after the save is one this tournament wrote then: a run of
// a combination still to play, by its number and its robots.
bool Archive::own_row(const std::vector<std::string>& f, const ArchiveOpening& how) const {
  const int width = how.width;
  if (f.size() != kArchiveFields || f[1] != std::to_string(width)) return false;
  const long long index = number_of(f[4]) - how.bias - 1;
  if (index < 0 || index >= static_cast<long long>(how.k)) return false;
  const int robots = static_cast<int>(groups_.size());
  std::uint32_t want = 0, got = 0;
  for (int p = 0; p < width; ++p) {
    want |= 1u << how.schedule[static_cast<std::size_t>(index) * width + p];
    const std::size_t at = kArchiveLead + static_cast<std::size_t>(p) * kArchiveGroup;
    const std::string group = csv::field(f[at], true) + "," + f[at + 1];
    int r = 0;
    while (r < robots && groups_[r] != group) ++r;
    if (r == robots) return false;
    got |= 1u << r;
  }
  return want == got;
}

// A resumed tournament's archive holds what its save file saw, and perhaps
// rows of runs after it, which are played again: those rows go, and only
// those (another tournament's rows stay).
std::optional<Failure> Archive::cut_to_save(const ArchiveOpening& how) {
  const long long size = platform::records_size(fd_), saved = how.saved_bytes;
  if (saved < 0 || size <= saved)
    return cut_to_saved(name_, name_, size, saved, [](long long) { return std::optional<Failure>(); }, "");
  const long long taken =
      cut_own_rows(name_, fd_, saved, [this, &how](const std::vector<std::string>& f) { return own_row(f, how); });
  if (taken < 0) return write_failed();
  if (taken > 0)
    platform::explain("%s: tolti %lld byte scritti dopo il salvataggio (quelle righe si rigiocano)", name_.c_str(),
                      taken);
  return std::nullopt;
}

// The lock beside the archive, opened from the start directory with it.
std::optional<Failure> Archive::open_lock() {
  std::string refusal;
  lock_ = platform::open_records_lock(name_, refusal);
  if (lock_ >= 0) return std::nullopt;
  if (refusal.empty()) return write_failed();
  return Failure{"\nErrore nella scrittura dell'archivio " + name_ + "\n", name_ + ".lck: " + refusal};
}

// Reads the archive in one pass, with the lock held, and heads a new one.
Found<ArchiveScan> Archive::read(const ArchiveOpening& how, const ArchiveTerms& terms) {
  if (!how.nuovo)
    if (std::optional<Failure> failed = cut_to_save(how)) return *failed;
  ArchiveScan scan;
  ArchiveReader reader(scan, &terms);
  std::size_t size = 0;
  const auto take = [&reader, &size](std::string_view block) {
    reader.feed(block);
    size += block.size();
    return true;
  };
  if (!platform::read_records_from(fd_, 0, take)) return write_failed();
  reader.finish();
  Found<ArchiveScan> found = archive_found(name_, std::move(scan));
  if (!found) return found;
  scan = std::move(*found);
  for (const SkippedRow& row : scan.skipped)
    platform::explain_at_exit("%s:%ld: riga saltata: %s", name_.c_str(), row.line, row.why.c_str());
  // A row torn by a power cut is never read, and nothing is written after it.
  if (size > scan.complete) {
    if (!platform::cut_records(fd_, static_cast<long long>(scan.complete))) return write_failed();
    platform::explain("%s: tolti %zu byte di una riga incompleta", name_.c_str(), size - scan.complete);
  }
  if (scan.complete > scan.head.size())
    if (std::optional<Failure> failed =
            read_last_row(static_cast<long long>(scan.last_row), static_cast<long long>(scan.complete)))
      return *failed;
  if (scan.complete == 0) {
    scan.head = std::string(kArchiveHeader) + std::string(csv::kLineEnd);
    if (std::optional<Failure> failed = append_locked(scan.head)) return *failed;
    scan.complete = scan.head.size();
  }
  return scan;
}

void Archive::hold(std::string name, int fd, int lock, std::vector<std::string> groups) {
  release();
  name_ = std::move(name);
  fd_ = fd;
  lock_ = lock;
  groups_ = std::move(groups);
}

Found<ArchiveRead> Archive::open(const ArchiveOpening& how) {
  // The fingerprint of each source the engine compiles, which the
  // tournament cannot do without.
  std::vector<std::string> sources, groups;
  for (std::size_t r = 0; r < how.robots.size(); ++r) {
    std::optional<std::string> digest = source_fingerprint(how.source_paths[r]);
    if (!digest) return Failure{"Errore nell'apertura dei files\n", how.source_paths[r] + ": " + reason()};
    sources.push_back(*digest);
    groups.push_back(csv::field(how.robots[r], true) + "," + sources.back());
  }
  hold(how.name, -1, -1, std::move(groups));
  // A new tournament makes the archive; a resumed one continues its own,
  // or, when it is gone, a new one.
  fd_ = platform::open_records(name_, how.nuovo);
  ArchiveOpening opening = how;
  if (fd_ >= 0) {
    // Rows another user could have written would be credited as played.
    if (const std::string why = platform::distrust_records(fd_); !why.empty())
      return Failure{"\nErrore nella scrittura dell'archivio " + name_ + "\n", name_ + ": " + why};
    if (std::optional<Failure> failed = open_lock()) return *failed;
  } else {
    if (how.nuovo || errno != ENOENT) return write_failed();
    fd_ = platform::open_records(name_, true);
    if (fd_ < 0) return write_failed();
    if (std::optional<Failure> failed = open_lock()) return *failed;
    opening.saved_bytes = -1;
    platform::explain(
        "%s: archivio non trovato: ne comincia uno nuovo, senza le righe delle %ld combinazioni gia' giocate",
        name_.c_str(), static_cast<long>(how.bias));
  }
  ArchiveTerms terms = tournament_terms(how.width, how.numinc, how.rep, how.scoring, how.robots, std::move(sources));
  Found<ArchiveScan> scan = Failure{};
  if (std::optional<Failure> failed = lock()) {
    scan = *failed;
  } else {
    scan = read(opening, terms);
  }
  platform::unlock_records(lock_);
  if (!scan) return scan.failure();
  return ArchiveRead{std::move(*scan), std::move(terms)};
}

std::optional<Failure> Archive::run(const CommittedRun& committed, std::string* written) {
  if (written) written->clear();
  if (fd_ < 0) return std::nullopt;
  const long long number = committed.number;
  last_run_ = number == last_entry_ ? last_run_ + 1 : 1;
  last_entry_ = number;
  std::string row = now_text();
  row += committed.robots == 2 ? ",2," : ",4,";
  put_number(row, matches_per_run(committed.numinc, committed.rep));
  row += ',';
  put_number(row, matches_per_combination(committed.numinc, committed.rep));
  row += ',';
  put_number(row, number);
  row += ',';
  put_number(row, last_run_);
  for (int p = 0; p < 4; ++p) {
    if (p >= committed.robots) {
      row += ",,,,";
      continue;
    }
    row += ',';
    row += groups_[committed.entry[p]];
    row += ',';
    put_number(row, committed.results[p].wins);
    row += ',';
    put_number(row, committed.results[p].ties);
  }
  row += ',';
  if (committed.place.offset >= 0) put_number(row, committed.place.offset);
  row += ',';
  if (committed.place.length >= 0) put_number(row, committed.place.length);
  row += csv::kLineEnd;
  const Int runs = runs_per_combination(committed.numinc, committed.rep);
  if (runs <= 1) {
    std::optional<Failure> failed = append(row);
    if (!failed && written) *written = std::move(row);
    return failed;
  }
  held_ += row;
  if (last_run_ < runs) return std::nullopt;
  std::optional<Failure> failed = append(held_);
  if (!failed && written) *written = held_;
  held_.clear();
  return failed;
}

long long Archive::size() const { return fd_ >= 0 ? platform::records_size(fd_) : -1; }

bool Archive::sync() const { return fd_ < 0 || platform::sync_records(fd_); }

std::optional<Failure> Archive::close(std::string* written) {
  if (written) written->clear();
  if (fd_ < 0) return std::nullopt;
  if (!held_.empty()) {
    if (std::optional<Failure> failed = append(held_)) return failed;
    if (written) *written = held_;
  }
  held_.clear();
  if (!platform::sync_records(fd_)) return write_failed();
  release();
  return std::nullopt;
}

void Archive::release() {
  if (fd_ >= 0) platform::close_records(fd_);
  if (lock_ >= 0) platform::close_records(lock_);
  fd_ = lock_ = -1;
}

ArchiveOpening archive_opening(const TournamentState& t, bool nuovo, Count k) {
  ArchiveOpening how;
  how.name = t.archive;
  how.nuovo = nuovo;
  for (int r = 0; r < t.numrob; ++r) {
    const std::string& srob = t.srob[r];
    how.robots.push_back(srob.substr(0, srob.find(' ')));
    how.source_paths.push_back(robot_source_path(t.dirstring, srob));
  }
  how.width = entry_width(t);
  how.numinc = t.numinc;
  how.rep = t.rep;
  how.scoring = {t.win, t.pari};
  how.saved_bytes = t.saved_archive_bytes;
  how.schedule = t.in.data();
  how.k = k;
  how.bias = t.bias;
  return how;
}

Found<Count> setup_archive(Archive& archive, const ArchiveOpening& how, bool every_set, bool quiet,
                           const CreditTarget& target, std::optional<ArchiveRead>* read) {
  const Count k = how.k;
  if (how.name.empty()) return k;
  Found<ArchiveRead> opened = archive.open(how);
  if (!opened) return opened.failure();
  Count left = k;
  if (how.nuovo && opened->scan.lines > 0) {
    Found<ScheduleCredit> credit =
        credit_schedule(target.schedule.data(), k, how.width, opened->scan, every_set, how.name);
    if (!credit) return credit.failure();
    apply_credit(*credit, how.width, target);
    left = credit->left;
    if (std::optional<Failure> failed = tell_credited(how.name, k - left, left, quiet)) return *failed;
  }
  if (read) *read = std::move(*opened);
  return left;
}
