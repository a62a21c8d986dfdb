// init: the robot list of a command file or save file.
#include "setup/init.h"

#include <limits>
#include <string>

#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/savefile.h"
#include "setup/startup.h"
#include "text/words.h"

namespace {
// The file being read, as the causes name it.
std::string source_name(int status) { return status == 1 ? save_file_name() : ts.robstring; }

// The line of the byte at offset, counted from 1; 0 when the file cannot
// be read again. Only a fault asks, so the reading position that it puts
// back is not read from afterwards.
long line_at(std::FILE* fp, long offset) {
  const long here = std::ftell(fp);
  if (here < 0 || std::fseek(fp, 0, SEEK_SET) != 0) return 0;
  long line = 1;
  for (long i = 0; i < offset; ++i) {
    const int ch = std::getc(fp);
    if (ch == EOF) break;
    if (ch == '\n') ++line;
  }
  return std::fseek(fp, here, SEEK_SET) == 0 ? line : 0;
}

// A count word: its value (0 when it is missing or not a number), and what
// to say about it when the value is refused.
struct CountWord {
  long long value = 0;
  std::string fault;
};

CountWord read_count(std::FILE* fp, int status, const char* what) {
  std::string word;
  if (!read_word(fp, word)) return {0, source_name(status) + ": manca il numero " + what};
  const long end = std::ftell(fp);
  const std::string at = source_name(status) + ", riga " +
                         std::to_string(end < 0 ? 0 : line_at(fp, end - static_cast<long>(word.size())));
  const auto value = parse_number(word);
  if (!value) return {0, at + ": \"" + word + "\" non e' il numero " + what};
  return {*value, at + ": " + word + " non va bene come numero " + what};
}
}  // namespace

void read_robot_list(std::FILE* fp, int status) {
  const CountWord robots = read_count(fp, status, "dei robot");
  const int most = kMaxRobots - ts.rtest;
  if (robots.value <= 0 || robots.value > most)
    errore(status, robots.fault + " (da 1 a " + std::to_string(most) + ")");
  CountWord matches = read_count(fp, status, "delle partite per incontro");
  if (ts.mtest)
    matches = {ts.mnuminc, "-m=" + std::to_string(ts.mnuminc) + ": non va bene come numero delle partite per incontro"};
  if (matches.value <= 0 || matches.value > std::numeric_limits<Int>::max())
    errore(status, matches.fault + " (almeno 1)");
  ts.numrob = static_cast<Int>(robots.value + ts.rtest);
  ts.numinc = static_cast<Int>(matches.value);
  std::string word;
  for (int i = ts.rtest; i < ts.numrob; ++i) {
    if (!read_word(fp, word))
      errore(status, source_name(status) + ": finisce dopo " + std::to_string(i - ts.rtest) + " dei " +
                         std::to_string(robots.value) + " robot annunciati");
    ts.rob[i] = word;
  }
}

namespace {
// A resume plays the saved robots: those the command file lists now and
// the saved tournament lacks are named, so that the user knows they are
// left out (to play them, a new tournament).
void name_robots_left_out() {
  platform::FilePtr fp(platform::open_file(ts.robstring, "rb"));
  std::string word;
  if (!fp || !read_word(fp.get(), word)) return;
  const long long count = parse_number(word).value_or(0);
  if (!read_word(fp.get(), word)) return;
  const auto key = [](const std::string& path) {
    return platform::file_name_key(platform::engine_base(platform::robot_file(path)));
  };
  std::string left_out;
  int n = 0;
  for (long long i = 0; i < count && read_word(fp.get(), word); ++i) {
    bool saved = false;
    for (int r = 0; r < ts.numrob; ++r) saved = saved || key(ts.rob[r]) == key(word);
    if (saved) continue;
    left_out += " " + word;
    ++n;
  }
  if (n == 1)
    platform::explain_at_exit("%s: robot non presente nel torneo salvato, ignorato:%s", ts.robstring.c_str(),
                              left_out.c_str());
  else if (n > 1)
    platform::explain_at_exit("%s: robot non presenti nel torneo salvato, ignorati:%s", ts.robstring.c_str(),
                              left_out.c_str());
}
}  // namespace

void init(std::FILE* fp, int status) {
  if (status == 1) start_resume(fp);
  read_robot_list(fp, status);
  if (status == 1) {
    name_robots_left_out();
    return;
  }
  build_tournament_dir(status);
  read_command_options(fp);
  if (ts.limrob == 0 || ts.limrob > ts.numrob) ts.limrob = ts.numrob;
}
