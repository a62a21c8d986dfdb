// DOS: robots are copied into the tournament directory and every outside
// program is a command line for the interpreter.
#include "platform/robots.h"

#include <cctype>
#include <cerrno>

#include "platform/dos/run_command.h"
#include "platform/files.h"

namespace platform {
std::string robot_file(const std::string& name) { return name.substr(0, name.find(' ')); }

std::string engine_base(const std::string& path) {
  std::string base = path;
  // The drive goes first, so that "C:A.R", which holds no backslash, still becomes "A.R".
  if (auto colon = base.rfind(':'); colon != std::string::npos) base.erase(0, colon + 1);
  if (auto bs = base.rfind('\\'); bs != std::string::npos) base.erase(0, bs + 1);
  return base;
}

bool place_robot(const std::string& path, const At&, const std::string& dir_name) {
  // The fixed text takes 11 characters, so path and dir_name may have 112 together before
  // run_command refuses the line.
  return run_command("copy >nul " + path + " " + dir_name) == 0;
}

bool make_work_dir(const At&, const std::vector<std::string>&) {
  errno = ENOSYS;
  return false;
}

std::string run_preprocessor(const std::string& dir, const std::string& name) {
  const int result = run_command("ppc <nul >nul " + dir + "\\" + name);
  // run_command tells only whether the interpreter was started, so the number in the message is
  // not the exit status of ppc.
  return result == 0 ? std::string() : "ppc (per COMSPEC) uscito con " + std::to_string(result);
}

void remove_robot_entry(const At& dir, const std::string& name) {
  const std::string file = robot_file(name);
  // With dir.name empty the file is named directly in dir.dir, without a leading backslash.
  remove_file(At{dir.dir, dir.name.empty() ? file : dir.name + "\\" + file});
}

std::string file_name_key(const std::string& name) {
  std::string key = name;
  // The cast to unsigned char keeps tolower defined where char is signed and the character is
  // above 127.
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

// The interpreter runs the command as it was set.
std::string quiet_counter(const std::string& line) { return line; }

void run_counter(const std::string& line) { run_command(line); }
}  // namespace platform
