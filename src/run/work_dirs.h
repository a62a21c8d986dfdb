// The work directories inside the tournament directory, reached through it,
// where runs play beside each other: each holds a link to every robot.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "model/failure.h"

// Makes work directories 0 to places-1 of the tournament directory (named
// dir in a failure), each with a link to every robot of srob (their engine
// names); the failure of one, or nothing.
std::optional<Failure> make_work_dirs(std::size_t places, std::span<const std::string> srob, const std::string& dir);
// Removes them with what a run left in them.
void remove_work_dirs(std::size_t places, std::span<const std::string> srob);
// A file inside work directory place.
std::string in_work_dir(std::size_t place, const std::string& name);

// Where the runs of one player play: one run at a time in the tournament
// directory itself, several each in a work directory of its own.
struct RunPlaces {
  std::size_t dirs = 0;  // work directories; 0: the tournament directory, one place
  std::size_t count() const { return dirs == 0 ? 1 : dirs; }
  std::string dir(std::size_t place) const;
  // The report file a run at place writes.
  std::string report(std::size_t place) const;
};
