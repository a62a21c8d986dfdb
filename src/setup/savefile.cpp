// The save file: one value per line, fields 1 to 13.
#include "setup/savefile.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/screen.h"
#include "results/pace.h"
#include "results/round_sums.h"
#include "setup/init.h"
#include "setup/options.h"
#include "setup/startup.h"
#include "text/words.h"

SaveFileState save_file_state;

namespace {
const char* const kSaveFault = "\nErrore nel file .dat\n";

Failure fault(long line, const std::string& what) { return {kSaveFault, at_place(save_file_name(), line, what)}; }

// The value of the word just read from the save file, within low and high;
// what names it. Its line is counted only for a fault: counting reads the
// file again from its start.
Found<long long> value_of(std::FILE* fp, const std::string& word, long long low, long long high,
                          const std::string& what) {
  auto value = parse_number(word);
  if (value && *value >= low && *value <= high) return *value;
  if (!value) return fault(line_of_word(fp, word), "\"" + word + "\" non e' " + what);
  return fault(line_of_word(fp, word), word + " non va bene per " + what + " (da " + std::to_string(low) + " a " +
                                           std::to_string(high) + ")");
}

// The next value of the save file.
Found<long long> saved_number(std::FILE* fp, long long low, long long high, const std::string& what) {
  std::string word;
  if (!read_word(fp, word)) return fault(line_at(fp, std::ftell(fp)), "manca " + what);
  return value_of(fp, word, low, high, what);
}

// Every combination of the saved robots: no saved schedule can be longer.
long long full_schedule(long long n) {
  return ts.f2f ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) * (n - 3) / 24;
}

// The k remaining entries into the table: each a set of distinct robots.
std::optional<Failure> read_entries(std::FILE* fp, long long k) {
  const int width = entry_width();
  if (ts.in.size() < static_cast<std::size_t>(k * width)) ts.in.resize(k * width, 0);
  for (long long e = 0; e < k; ++e) {
    signed char* entry = &ts.in[e * width];
    for (int p = 0; p < width; ++p) {
      Found<long long> robot = saved_number(fp, 0, ts.numrob - 1, "un robot di un incontro");
      if (!robot) return robot.failure();
      entry[p] = static_cast<signed char>(*robot);
      for (int q = 0; q < p; ++q)
        if (entry[q] == entry[p])
          return fault(line_at(fp, std::ftell(fp)), "il robot " + std::to_string(*robot) +
                                                        " e' due volte nello stesso incontro");
    }
  }
  return std::nullopt;
}

// The score table; every value is written with its line end, so a last
// counter without one was cut short and its digits cannot be trusted.
std::optional<Failure> read_score_table(std::FILE* fp) {
  for (int r = 0; r < ts.numrob; ++r)
    for (auto& counter : ts.data[r]) {
      Found<long long> value = saved_number(fp, INT32_MIN, INT32_MAX, "un contatore dei risultati");
      if (!value) return value.failure();
      counter = static_cast<std::int32_t>(*value);
    }
  const int after = std::getc(fp);
  if (after == EOF) return fault(line_at(fp, std::ftell(fp)), "l'ultimo contatore dei risultati e' troncato");
  std::ungetc(after, fp);
  return std::nullopt;
}
}  // namespace

namespace {
// The line end of an option line, gone.
std::string value_part(const std::string& line) {
  std::string value = line.substr(line.find('=') == std::string::npos ? line.size() : line.find('=') + 1);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

// I=ROUND SECONDS and J=SUMS of a tournament in rounds; any other line
// acts as its letter says.
std::optional<Failure> read_round_line(std::FILE* fp, const std::string& line) {
  const char letter = line.empty() ? '\0' : line[0];
  if (letter != 'I' && letter != 'J') {
    apply_saved_option(line);
    return std::nullopt;
  }
  const std::string value = value_part(line);
  if (letter == 'J') {
    const auto sums = sums_of_word(value, entry_width());
    if (!sums || round_sums.combinations.count(sums->first))
      return fault(line_at(fp, std::ftell(fp) - 1), "\"" + value + "\" non sono le somme di una combinazione");
    round_sums.combinations[sums->first] = sums->second;
    return std::nullopt;
  }
  const std::vector<std::string> words = split_words(value);
  std::vector<long long> numbers;
  for (const std::string& word : words)
    if (const auto number = parse_number(word); number && *number >= 0) numbers.push_back(*number);
  if (words.size() != 4 || numbers.size() != 4 || numbers[0] < 1 || numbers[0] > INT32_MAX || numbers[2] < 1 ||
      numbers[2] > ts.numrob || numbers[3] > 1)
    return fault(line_at(fp, std::ftell(fp) - 1),
                 "\"" + value + "\" non e' il giro, i secondi giocati, il limite dei robot e l'ordine");
  ts.round = static_cast<Int>(numbers[0]);
  ts.played_secs = numbers[1];
  ts.limrob = static_cast<Int>(numbers[2]);
  ts.ordine = numbers[3] == 1;
  return std::nullopt;
}
}  // namespace

std::optional<Failure> start_resume(std::FILE* fp) {
  // The rounds are the saved tournament's.
  ts.settle = 0;
  ts.round_limit = -1;
  ts.hour_limit = 0;
  ts.round = 1;
  ts.played_secs = 0;
  round_sums = RoundSums{};
  ts.mtest = 0;
  ts.rtest = 0;
  ts.rep = 1;
  ts.log = LogMode::none;
  ts.archive.clear();
  Found<long long> type = saved_number(fp, INT64_MIN / 2, INT64_MAX / 2, "il tipo del torneo");
  if (!type) return type.failure();
  auto kind = [](long long f2f) {
    return f2f == 0 ? std::string("a quattro robot") : f2f == 1 ? "Face2Face" : "di tipo " + std::to_string(f2f);
  };
  if (*type != ts.f2f)
    return Failure{"Il torneo in corso e' di tipo diverso!\n",
                   at_place(save_file_name(), 1,
                            "il torneo salvato e' " + kind(*type) + ", quello chiesto " + kind(ts.f2f))};
  return std::nullopt;
}

Found<Count> read_saved_rest(std::FILE* fp) {
  Found<long long> k = saved_number(fp, 0, full_schedule(ts.numrob), "il numero degli incontri rimasti");
  if (!k) return k.failure();
  if (std::optional<Failure> failure = read_entries(fp, *k)) return *failure;
  if (std::optional<Failure> failure = read_score_table(fp)) return *failure;
  std::string word;
  if (!read_word(fp, word)) return static_cast<Count>(*k);
  Found<long long> done = value_of(fp, word, 0, INT32_MAX, "il numero degli incontri giocati");
  if (!done) return done.failure();
  ts.bias = static_cast<std::int32_t>(*done);
  for (std::string line; read_option_line(fp, line);)
    if (std::optional<Failure> failure = read_round_line(fp, line)) return *failure;
  if (!in_rounds() && !round_sums.combinations.empty())
    return fault(line_at(fp, std::ftell(fp)), "le somme di un torneo a giri (J=) senza la sua confidenza (S=)");
  return static_cast<Count>(*k);
}

Found<Count> read_save_file(std::FILE* fp) {
  if (std::optional<Failure> failure = start_resume(fp)) return *failure;
  if (std::optional<Failure> failure = read_robot_list(fp, 1)) return *failure;
  return read_saved_rest(fp);
}

Count resume_save_file(std::FILE* fp) {
  Found<Count> k = read_save_file(fp);
  if (!k) stop(k.failure());
  name_robots_left_out();
  return *k;
}

Played played_now() { return played_at(static_cast<Count>(ts.c + 1)); }

Played played_at(Count done) {
  Played p;
  p.done = done;
  p.set = round_sums.last_set;
  p.sums = round_sums.last;
  p.data = ts.data;
  if (ts.flog) p.log_bytes = platform::file_size(ts.flog);
  if (ts.farchive >= 0) p.archive_bytes = platform::records_size(ts.farchive);
  return p;
}

namespace {
// A tournament in rounds: the confidence, the limit given, the round and
// the seconds played, and the sums of every combination's runs counted.
void write_round_lines(std::FILE* fp) {
  std::fprintf(fp, "S=%d\n", static_cast<int>(ts.settle));
  if (ts.hour_limit > 0) std::fprintf(fp, "N=%dh\n", static_cast<int>(ts.hour_limit));
  if (ts.hour_limit == 0 && ts.round_limit > 0) std::fprintf(fp, "N=%d\n", static_cast<int>(ts.round_limit));
  // The later rounds' schedule follows from the limit of the robots and the order.
  std::fprintf(fp, "I=%d %lld %d %d\n", static_cast<int>(ts.round),
               ts.played_secs + std::llround(session_pace().seconds), static_cast<int>(ts.limrob), ts.ordine ? 1 : 0);
  for (const auto& [set, sums] : round_sums.combinations)
    std::fprintf(fp, "J=%s\n", sums_word(set, sums, entry_width()).c_str());
}

void write_fields(std::FILE* fp, Count k, const Played& p) {
  std::fprintf(fp, "%d\n", ts.f2f);
  std::fprintf(fp, "%d\n", ts.numrob);
  std::fprintf(fp, "%d\n", ts.rep == 1 ? ts.numinc : ts.rep);
  for (int i = 0; i < ts.numrob; ++i) std::fprintf(fp, "%s\n", ts.rob[i].c_str());
  std::fprintf(fp, "%u\n", static_cast<unsigned>(static_cast<Count>(k - p.done)));
  const int width = entry_width();
  for (long long e = p.done; e < static_cast<long long>(k); ++e)
    for (int q = 0; q < width; ++q) std::fprintf(fp, "%d\n", ts.in[e * width + q]);
  for (int r = 0; r < ts.numrob; ++r)
    for (auto counter : p.data[r]) std::fprintf(fp, "%ld\n", static_cast<long>(counter));
  std::fprintf(fp, "%ld\n", static_cast<long>(p.done) + ts.bias);
  if (ts.matches != 100) std::fprintf(fp, "M=%d\n", ts.matches);
  if (ts.rep != 1) std::fprintf(fp, "X\n");
  if (ts.log != LogMode::none) std::fprintf(fp, "T\n");
  if (!ts.extcount.empty()) std::fprintf(fp, "C=%s\n", ts.extcount.c_str());
  if (ts.isfileout) std::fprintf(fp, "D=%s\n", ts.fileout.c_str());
  // Lines the format's older readers pass over: the checkpoint interval,
  // the run limit, the log's length, the results page, the engine launcher.
  if (checkpoint_interval() != 1) std::fprintf(fp, "K=%d\n", static_cast<int>(checkpoint_interval()));
  if (run_limit() > 0) std::fprintf(fp, "U=%d\n", static_cast<int>(run_limit()));
  if (p.log_bytes >= 0) std::fprintf(fp, "L=%lld\n", p.log_bytes);
  if (!ts.pagefile.empty()) std::fprintf(fp, "G=%s\n", ts.pagefile.c_str());
  std::fputs(launcher_lines().c_str(), fp);
  if (ts.farchive >= 0) std::fprintf(fp, "R=%s\n", ts.archive.c_str());
  if (p.archive_bytes >= 0) std::fprintf(fp, "A=%lld\n", p.archive_bytes);
  if (in_rounds()) write_round_lines(fp);
}
}  // namespace

std::string write_save_file(Count k, const Played& played) {
  // A new file beside the old one, renamed over it only once it is on disk:
  // a failed save never costs the previous one.
  const std::string path = save_file_name();
  // The archive is on the disk up to the length the save file records.
  if (ts.farchive >= 0 && !platform::sync_records(ts.farchive)) return ts.archive + ": " + std::strerror(errno);
  // So is the log, whose L= bytes were handed to the system when they were
  // counted: after a power cut the resume finds them. A log that cannot be
  // synced (the disk is failing) costs the save file nothing, as the resume
  // refuses a log shorter than L= and keeps the save file. Said once, when
  // the program ends, off the screen.
  bool& told = save_file_state.log_unsynced_told;
  if (played.log_bytes >= 0 && ts.flog && !platform::sync_records(fileno(ts.flog)) && !told) {
    told = true;
    platform::explain_at_exit("%s: non scritto sul disco: %s", log_file_name().c_str(), std::strerror(errno));
  }
  std::string failed;
  // The user's alone: a resume obeys what it says.
  if (platform::write_whole(path, [&](std::FILE* fp) { write_fields(fp, k, played); }, &failed,
                            platform::Readers::owner))
    return {};
  return failed + ": " + std::strerror(errno);
}

void save_played(Count k, const Played& played) {
  if (const std::string cause = write_save_file(k, played); !cause.empty()) fatal("Errore nel salvataggio!\n", cause);
}

void save(Count k) {
  save_played(k, played_now());
  if (!ts.quiet) {
    const std::string saved = "\n\n Situazione salvata nel file  " + ts.dirstring + ".dat\n";
    console::say(saved.c_str());
  }
}
