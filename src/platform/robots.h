// Putting robots and running outside programs the way the build does it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"

namespace platform {
// The file a robot name reaches: cut at its first blank; the Linux build
// drops the first backslash, as a shell reading the name would.
std::string robot_file(const std::string& name);
// The engine's name of a robot: its path without the directories.
std::string engine_base(const std::string& path);
// Places the robot at path into the tournament directory dir.
bool place_robot(const std::string& path, const std::string& dir);
// A directory dir inside the tournament directory where a run can play
// beside the others: a link to each robot of names. False with errno set.
bool make_work_dir(const At& dir, const std::vector<std::string>& names);
// Preprocesses dir/name (name may end in its blank) into dir/stem.r; empty,
// or why the preprocessor failed.
std::string run_preprocessor(const std::string& dir, const std::string& name);
// Deletes the robot's entry name (cut at its blank) inside dir.
void remove_robot_entry(const At& dir, const std::string& name);

// The report of a run, in the directory the run plays in.
inline constexpr const char* kReportFile = "L";
// The cycle limit of every match.
inline constexpr const char* kCycleLimit = "-l200000";

// The command text before the robots' names: the engine started the
// build's way with its report into kReportFile, the cycle limit, count
// ("-m" and the count field) and the extra switches fk.
std::string engine_prefix(const std::string& count, const std::string& fk);
// The command text of a compile-only run before the robot's name: the
// engine started the build's way with its listing, and on Linux its error
// output too, into kReportFile.
std::string compile_prefix();
// Shows that the run of the command text failed, in the build's words.
void show_run_failure(const std::string& text);

// One engine run: the command text shown on failure, and its parts.
struct EngineCommand {
  std::string text;                // the whole command line as built
  std::string count;               // "-m" and the count field
  std::string fk;                  // extra switches, blank separated
  std::vector<std::string> names;  // the robots' engine names, blank included
  std::vector<std::string> launcher;  // started with its words, the engine's argument vector after them
  bool compile_only = false;          // the engine's -c: the robots compiled and listed, no match played
};
// Starts the engine in directory dir without waiting (spawn_async), its
// report into dir/L, which it may write up to report_bytes.
Started start_engine(const EngineCommand& cmd, const At& dir, std::int64_t report_bytes);
// How an engine run ended, from its reaped status: the DOS command
// interpreter does not hand back the engine's own status, so there every
// run it started counts as played.
ProcStatus engine_outcome(const ProcStatus& reaped);
// Why an engine run failed, in the user's words: the program that failed
// is the launcher, when there is one (its first word), or the engine.
std::string engine_failure(const ProcStatus& status, const std::string& launcher);
// A file name in the form the platform compares names: DOS names know no
// case, so they compare in lower case.
std::string file_name_key(const std::string& name);
// The counting program's command line as the build runs it: on Linux its
// output goes nowhere (the screen is the program's), on DOS it is left as set.
std::string quiet_counter(const std::string& line);
// Runs the outside counting program's command line; its result is ignored.
void run_counter(const std::string& line);
}  // namespace platform
