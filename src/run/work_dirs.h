// The work directories inside the tournament directory, reached through it,
// where runs play beside each other: each holds a link to every robot.
#pragma once
#include <cstddef>
#include <string>

// Makes work directories 0 to places-1; a failure is fatal.
void make_work_dirs(std::size_t places);
// Removes them with what a run left in them.
void remove_work_dirs(std::size_t places);
// A file inside work directory place.
std::string in_work_dir(std::size_t place, const std::string& name);
