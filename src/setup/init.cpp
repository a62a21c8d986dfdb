// init: the robot list of a command file or save file.
#include "setup/init.h"

#include <limits>
#include <string>

#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/savefile.h"
#include "text/words.h"

namespace {
// A count word; 0 when it is missing or not a number.
long long read_count(std::FILE* fp) {
  std::string word;
  if (!read_word(fp, word)) return 0;
  return parse_number(word).value_or(0);
}
}  // namespace

void read_robot_list(std::FILE* fp, int status) {
  long long robots = read_count(fp);
  if (robots <= 0 || robots + ts.rtest > kMaxRobots) errore(status);
  long long matches = read_count(fp);
  if (ts.mtest) matches = ts.mnuminc;
  if (matches <= 0 || matches > std::numeric_limits<Int>::max()) errore(status);
  ts.numrob = static_cast<Int>(robots + ts.rtest);
  ts.numinc = static_cast<Int>(matches);
  std::string word;
  for (int i = ts.rtest; i < ts.numrob; ++i) {
    if (!read_word(fp, word)) errore(status);
    ts.rob[i] = word;
  }
}

void init(std::FILE* fp, int status) {
  if (status == 1) start_resume(fp);
  read_robot_list(fp, status);
  if (status == 1) return;
  build_tournament_dir(status);
  read_command_options(fp);
  if (ts.limrob == 0 || ts.limrob > ts.numrob) ts.limrob = ts.numrob;
}
