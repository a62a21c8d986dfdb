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

#include "core/places.h"
#include "model/settings.h"
#include "options/option_table.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/screen.h"
#include "results/held_outputs.h"
#include "results/pace.h"
#include "results/round_sums.h"
#include "setup/init.h"
#include "setup/options.h"
#include "setup/startup.h"
#include "text/words.h"

namespace {
const char* const kSaveFault = "\nErrore nel file .dat\n";

// A fault of the save file of the tournament directory dir, at its line.
Failure fault(const std::string& dir, long line, const std::string& what) {
  return {kSaveFault, at_place(save_file_name(dir), line, what)};
}

// The value of the word just read from the save file, within low and high;
// what names it. Its line is counted only for a fault: counting reads the
// file again from its start.
Found<long long> value_of(const std::string& dir, std::FILE* fp, const std::string& word, long long low, long long high,
                          const std::string& what) {
  auto value = parse_number(word);
  if (value && *value >= low && *value <= high) return *value;
  if (!value) return fault(dir, line_of_word(fp, word), "\"" + word + "\" non e' " + what);
  return fault(dir, line_of_word(fp, word), word + " non va bene per " + what + " (da " + std::to_string(low) + " a " +
                                           std::to_string(high) + ")");
}

// The next value of the save file.
Found<long long> saved_number(const std::string& dir, std::FILE* fp, long long low, long long high, const std::string& what) {
  std::string word;
  if (!read_word(fp, word)) return fault(dir, line_at(fp, std::ftell(fp)), "manca " + what);
  return value_of(dir, fp, word, low, high, what);
}

// Every combination of the saved robots: no saved schedule can be longer.
long long full_schedule(const TournamentState& s, long long n) {
  return s.f2f ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) * (n - 3) / 24;
}

// The k remaining entries into the table: each a set of distinct robots.
std::optional<Failure> read_entries(TournamentState& s, std::FILE* fp, long long k) {
  const int width = entry_width(s);
  if (s.in.size() < static_cast<std::size_t>(k * width)) s.in.resize(k * width, 0);
  for (long long e = 0; e < k; ++e) {
    signed char* entry = &s.in[e * width];
    for (int p = 0; p < width; ++p) {
      Found<long long> robot = saved_number(s.dirstring, fp, 0, s.numrob - 1, "un robot di un incontro");
      if (!robot) return robot.failure();
      entry[p] = static_cast<signed char>(*robot);
      for (int q = 0; q < p; ++q)
        if (entry[q] == entry[p])
          return fault(s.dirstring, line_at(fp, std::ftell(fp)), "il robot " + std::to_string(*robot) +
                                                        " e' due volte nello stesso incontro");
    }
  }
  return std::nullopt;
}

// The score table; every value is written with its line end, so a last
// counter without one was cut short and its digits cannot be trusted.
std::optional<Failure> read_score_table(TournamentState& s, std::FILE* fp) {
  for (int r = 0; r < s.numrob; ++r)
    for (auto& counter : s.data[r]) {
      Found<long long> value = saved_number(s.dirstring, fp, INT32_MIN, INT32_MAX, "un contatore dei risultati");
      if (!value) return value.failure();
      counter = static_cast<std::int32_t>(*value);
    }
  const int after = std::getc(fp);
  if (after == EOF) return fault(s.dirstring, line_at(fp, std::ftell(fp)), "l'ultimo contatore dei risultati e' troncato");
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
std::optional<Failure> read_round_line(TournamentState& s, RoundSums& round_sums, std::FILE* fp, const std::string& line) {
  const char letter = line.empty() ? '\0' : line[0];
  if (letter != 'I' && letter != 'J') {
    apply_saved_option(s, line);
    return std::nullopt;
  }
  const std::string value = value_part(line);
  if (letter == 'J') {
    const auto sums = sums_of_word(value, entry_width(s), s.numrob);
    if (!sums || round_sums.combinations.count(sums->first))
      return fault(s.dirstring, line_at(fp, std::ftell(fp) - 1), "\"" + value + "\" non sono le somme di una combinazione");
    round_sums.combinations[sums->first] = sums->second;
    return std::nullopt;
  }
  const std::vector<std::string> words = split_words(value);
  std::vector<long long> numbers;
  for (const std::string& word : words)
    if (const auto number = parse_number(word); number && *number >= 0) numbers.push_back(*number);
  if (words.size() != 4 || numbers.size() != 4 || numbers[0] < 1 || numbers[0] > INT32_MAX || numbers[2] < 1 ||
      numbers[2] > s.numrob || numbers[3] > 1)
    return fault(s.dirstring, line_at(fp, std::ftell(fp) - 1),
                 "\"" + value + "\" non e' il giro, i secondi giocati, il limite dei robot e l'ordine");
  s.round = static_cast<Int>(numbers[0]);
  s.played_secs = numbers[1];
  s.limrob = static_cast<Int>(numbers[2]);
  s.ordine = numbers[3] == 1;
  return std::nullopt;
}
}  // namespace

std::optional<Failure> start_resume(TournamentState& s, RoundSums& rounds, std::FILE* fp) {
  // The rounds are the saved tournament's.
  s.settle = 0;
  s.round_limit = -1;
  s.hour_limit = 0;
  s.round = 1;
  s.played_secs = 0;
  rounds = RoundSums{};
  s.mtest = 0;
  s.rtest = 0;
  s.rep = 1;
  s.log = LogMode::none;
  s.archive.clear();
  Found<long long> type = saved_number(s.dirstring, fp, INT64_MIN / 2, INT64_MAX / 2, "il tipo del torneo");
  if (!type) return type.failure();
  auto kind = [](long long f2f) {
    return f2f == 0 ? std::string("a quattro robot") : f2f == 1 ? "Face2Face" : "di tipo " + std::to_string(f2f);
  };
  if (*type != s.f2f)
    return Failure{"Il torneo in corso e' di tipo diverso!\n",
                   at_place(save_file_name(s.dirstring), 1,
                            "il torneo salvato e' " + kind(*type) + ", quello chiesto " + kind(s.f2f))};
  return std::nullopt;
}

Found<Count> read_saved_rest(TournamentState& s, RoundSums& rounds, std::FILE* fp) {
  Found<long long> k = saved_number(s.dirstring, fp, 0, full_schedule(s, s.numrob), "il numero degli incontri rimasti");
  if (!k) return k.failure();
  if (std::optional<Failure> failure = read_entries(s, fp, *k)) return *failure;
  if (std::optional<Failure> failure = read_score_table(s, fp)) return *failure;
  std::string word;
  if (!read_word(fp, word)) return static_cast<Count>(*k);
  Found<long long> done = value_of(s.dirstring, fp, word, 0, INT32_MAX, "il numero degli incontri giocati");
  if (!done) return done.failure();
  s.bias = static_cast<std::int32_t>(*done);
  for (std::string line; read_option_line(fp, line);)
    if (std::optional<Failure> failure = read_round_line(s, rounds, fp, line)) return *failure;
  if (!in_rounds(s) && !rounds.combinations.empty())
    return fault(s.dirstring, line_at(fp, std::ftell(fp)), "le somme di un torneo a giri (J=) senza la sua confidenza (S=)");
  return static_cast<Count>(*k);
}

Found<Count> read_save_file(TournamentState& s, RoundSums& rounds, std::FILE* fp) {
  if (std::optional<Failure> failure = start_resume(s, rounds, fp)) return *failure;
  if (std::optional<Failure> failure = read_robot_list(s, fp, 1)) return *failure;
  return read_saved_rest(s, rounds, fp);
}

Found<Count> resume_save_file(TournamentState& s, RoundSums& rounds, std::FILE* fp) {
  Found<Count> k = read_save_file(s, rounds, fp);
  if (k) name_robots_left_out(s.robstring, {s.rob.data(), static_cast<std::size_t>(s.numrob)});
  return k;
}

Played played_now(const TournamentState& s, const HeldOutputs& held) {
  return played_at(s, held, static_cast<Count>(s.c + 1));
}

Played played_at(const TournamentState& s, const HeldOutputs& held, Count done) {
  Played p;
  p.done = done;
  p.set = held.rounds.last_set;
  p.sums = held.rounds.last;
  p.data = s.data;
  if (held.log.is_open()) p.log_bytes = held.log.size();
  if (held.archive.is_open()) p.archive_bytes = held.archive.size();
  return p;
}

namespace {
// A tournament in rounds, after its options: the round and the seconds
// played, and the sums of every combination's runs counted.
void write_round_lines(const TournamentState& s, const HeldOutputs& held, std::FILE* fp) {
  // The later rounds' schedule follows from the limit of the robots and the order.
  std::fprintf(fp, "I=%d %lld %d %d\n", static_cast<int>(s.round),
               s.played_secs + std::llround(held.session.pace().seconds), static_cast<int>(s.limrob), s.ordine ? 1 : 0);
  for (const auto& [set, sums] : held.rounds.combinations)
    std::fprintf(fp, "J=%s\n", sums_word(set, sums, entry_width(s)).c_str());
}

void write_fields(const TournamentState& s, const HeldOutputs& held, std::FILE* fp, Count k, const Played& p) {
  std::fprintf(fp, "%d\n", s.f2f);
  std::fprintf(fp, "%d\n", s.numrob);
  std::fprintf(fp, "%lld\n", matches_per_combination(s));
  for (int i = 0; i < s.numrob; ++i) std::fprintf(fp, "%s\n", s.rob[i].c_str());
  std::fprintf(fp, "%u\n", static_cast<unsigned>(static_cast<Count>(k - p.done)));
  const int width = entry_width(s);
  for (long long e = p.done; e < static_cast<long long>(k); ++e)
    for (int q = 0; q < width; ++q) std::fprintf(fp, "%d\n", s.in[e * width + q]);
  for (int r = 0; r < s.numrob; ++r)
    for (auto counter : p.data[r]) std::fprintf(fp, "%ld\n", static_cast<long>(counter));
  std::fprintf(fp, "%ld\n", static_cast<long>(p.done) + s.bias);
  std::fputs(saved_option_lines(s, SavedLengths{p.log_bytes, p.archive_bytes, held.archive.is_open()}).c_str(), fp);
  if (in_rounds(s)) write_round_lines(s, held, fp);
}
}  // namespace

std::string write_save_file(const TournamentState& s, HeldOutputs& held, Count k, const Played& played) {
  // A new file beside the old one, renamed over it only once it is on disk:
  // a failed save never costs the previous one.
  const std::string path = save_file_name(s.dirstring);
  // The archive is on the disk up to the length the save file records.
  if (!held.archive.sync()) return s.archive + ": " + std::strerror(errno);
  // So is the log, whose L= bytes were handed to the system when they were
  // counted: after a power cut the resume finds them (or, when it cannot
  // be synced, refuses a log shorter than L= and keeps the save file).
  if (played.log_bytes >= 0) held.log.sync_for_save();
  std::string failed;
  // The user's alone: a resume obeys what it says.
  if (platform::write_whole(path, [&](std::FILE* fp) { write_fields(s, held, fp, k, played); }, &failed,
                            platform::Readers::owner))
    return {};
  return failed + ": " + std::strerror(errno);
}

std::optional<Failure> save_played(const TournamentState& s, HeldOutputs& held, Count k, const Played& played) {
  if (const std::string cause = write_save_file(s, held, k, played); !cause.empty())
    return Failure{"Errore nel salvataggio!\n", cause};
  return std::nullopt;
}

std::optional<Failure> save(const TournamentState& s, HeldOutputs& held, Count k) {
  if (std::optional<Failure> failure = save_played(s, held, k, played_now(s, held))) return failure;
  if (!s.quiet) {
    const std::string saved = "\n\n Situazione salvata nel file  " + s.dirstring + ".dat\n";
    console::say(saved.c_str());
  }
  return std::nullopt;
}
