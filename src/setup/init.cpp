// init: the robot list of a command file or save file.
#include "setup/init.h"

#include <limits>
#include <string>

#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/options.h"
#include "setup/startup.h"
#include "setup/tournament_dir.h"
#include "text/words.h"

namespace {
// The file being read, as the causes name it.
std::string source_name(const TournamentState& s, int status) {
  return status == 1 ? save_file_name(s.dirstring) : s.robstring;
}

// A count word: its value (0 when it is missing or not a number), and what
// to say about it when the value is refused.
struct CountWord {
  // Stays 0 for a missing or unreadable word, so the caller's single test for value <= 0 refuses
  // those cases together with a literal 0. The wide type lets an oversized count be compared
  // before it is narrowed.
  long long value = 0;
  std::string fault;
};

// Prepares the fault text even for a good number, because only the caller knows the accepted
// range; the caller appends that range when it refuses the value.
CountWord read_count(const TournamentState& s, std::FILE* fp, int status, const char* what) {
  std::string word;
  if (!read_word(fp, word)) return {0, source_name(s, status) + ": manca il numero " + what};
  const std::string file = source_name(s, status);
  // Asked before the next word is read, while fp still stands at this one.
  const long line = line_of_word(fp, word);
  const auto value = parse_number(word);
  if (!value) return {0, at_place(file, line, "\"" + word + "\" non e' il numero " + what)};
  return {*value, at_place(file, line, word + " non va bene come numero " + what)};
}
}  // namespace

Failure list_fault(int status, const std::string& cause) { return {input_error_message(status), cause}; }

// Both counts are checked before numrob and numinc are written. A list that ends early, however,
// has already set them and filled some rows, so s is not to be used after a fault.
std::optional<Failure> read_robot_list(TournamentState& s, std::FILE* fp, int status) {
  const CountWord robots = read_count(s, fp, status, "dei robot");
  // The -r robot takes one row: with room for 25 and rtest = 1, the file may announce at most 24.
  // This bound also keeps the loop below inside rob.
  const int most = kMaxRobots - s.rtest;
  if (robots.value <= 0 || robots.value > most)
    return list_fault(status, robots.fault + " (da 1 a " + std::to_string(most) + ")");
  // Read even when -m replaces it: left unread, the count would be taken for the first robot path.
  CountWord matches = read_count(s, fp, status, "delle partite per incontro");
  if (s.mtest)
    matches = {s.mnuminc, "-m=" + std::to_string(s.mnuminc) + ": non va bene come numero delle partite per incontro"};
  if (matches.value <= 0 || matches.value > std::numeric_limits<Int>::max())
    return list_fault(status, matches.fault + " (almeno 1)");
  s.numrob = static_cast<Int>(robots.value + s.rtest);
  s.numinc = static_cast<Int>(matches.value);
  std::string word;
  // With rtest = 1 and 3 announced, numrob is 4 and rows 1 to 3 are filled, leaving the -r robot
  // in row 0.
  for (int i = s.rtest; i < s.numrob; ++i) {
    if (!read_word(fp, word))
      return list_fault(status, source_name(s, status) + ": finisce dopo " + std::to_string(i - s.rtest) + " dei " +
                                    std::to_string(robots.value) + " robot annunciati");
    s.rob[i] = word;
  }
  return std::nullopt;
}

void name_robots_left_out(const std::string& command_file, std::span<const std::string> robots) {
  platform::FilePtr fp(platform::open_file(command_file, "rb"));
  std::string word;
  if (!fp || !read_word(fp.get(), word)) return;
  const long long count = parse_number(word).value_or(0);
  // The match count is read only to step over it to the paths.
  if (!read_word(fp.get(), word)) return;
  // Both sides pass through the same key, so robots are matched by engine base name and not by the
  // path as written.
  const auto key = [](const std::string& path) {
    return platform::file_name_key(platform::engine_base(platform::robot_file(path)));
  };
  std::string left_out;
  int n = 0;
  // The announced count ends the loop before the option lines, which would otherwise be reported
  // as robots.
  for (long long i = 0; i < count && read_word(fp.get(), word); ++i) {
    bool saved = false;
    for (const std::string& robot : robots) saved = saved || key(robot) == key(word);
    if (saved) continue;
    left_out += " " + word;
    ++n;
  }
  if (n == 1)
    platform::explain_at_exit("%s: robot non presente nel torneo salvato, ignorato:%s", command_file.c_str(),
                              left_out.c_str());
  else if (n > 1)
    platform::explain_at_exit("%s: robot non presenti nel torneo salvato, ignorati:%s", command_file.c_str(),
                              left_out.c_str());
}

std::optional<Failure> init(TournamentState& s, std::FILE* fp) {
  if (std::optional<Failure> fault = read_robot_list(s, fp, 0)) return fault;
  Found<engine::Prepared> engine = build_tournament_dir(s.dirstring, robot_files(s), s.versio, 0);
  if (!engine) return engine.failure();
  s.fake = engine->fake;
  s.fk = engine->extra;
  // Continues from where read_robot_list left fp, just after the last path.
  read_command_options(s, fp);
  // Needs the final numrob. With 4 robots, a limit of 0 or 9 becomes 4; a negative limit is left
  // as it is.
  if (s.limrob == 0 || s.limrob > s.numrob) s.limrob = s.numrob;
  return std::nullopt;
}
