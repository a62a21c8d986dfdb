// Putting robots and running outside programs the way the build does it.
#pragma once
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
// Places the robot at path into the tournament directory held as dir,
// whose name from the start directory is dir_name: the Linux build links
// it there through the descriptor; the DOS build's interpreter, which
// knows no descriptor, copies it by the name.
bool place_robot(const std::string& path, const At& dir, const std::string& dir_name);
// A directory dir inside the tournament directory where a run can play
// beside the others: a link to each robot of names. False with errno set.
bool make_work_dir(const At& dir, const std::vector<std::string>& names);
// Preprocesses dir/name (name may end in its blank) into dir/stem.r; empty,
// or why the preprocessor failed.
std::string run_preprocessor(const std::string& dir, const std::string& name);
// Deletes the robot's entry name (cut at its blank) inside dir.
void remove_robot_entry(const At& dir, const std::string& name);

// Why the program who did not end well, in the user's words; on_path: it
// was looked for on PATH. The Linux build's.
std::string program_failure(const ProcStatus& status, const std::string& who, bool on_path);
// A file name in the form the platform compares names: DOS names know no
// case, so they compare in lower case.
std::string file_name_key(const std::string& name);
// The counting program's command line as the build runs it: on Linux its
// output goes nowhere (the screen is the program's), on DOS it is left as set.
std::string quiet_counter(const std::string& line);
// Runs the outside counting program's command line; its result is ignored.
void run_counter(const std::string& line);
}  // namespace platform
