/*
 * Names, makes and removes the numbered work directories, and tells a run where it plays. Making,
 * playing and removing all derive a directory from work_dir_name, so they agree on its place
 * number. Paths pass through in_place only where the file system is touched; those RunPlaces
 * returns do not.
 */
#include "run/work_dirs.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/places.h"
#include "engine/engine.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/build.h"

std::string in_work_dir(std::size_t place, const std::string& name) {
  return work_dir_name(place) + build::separator + name;
}

// Stops at the first failure: with places 3 and a failure at 1, directory 0 stays and 2 is not
// tried.
std::optional<Failure> make_work_dirs(std::size_t places, std::span<const std::string> srob,
                                     const std::string& tournament_dir) {
  const std::vector<std::string> names(srob.begin(), srob.end());
  for (std::size_t s = 0; s < places; ++s) {
    const std::string dir = work_dir_name(s);
    if (!platform::make_work_dir(in_place(Place::tournament, dir), names)) {
      // Copied at once, since building the strings below may change errno.
      const int error = errno;
      return Failure{"Errore nell'apertura dei files\n", tournament_dir + build::separator + dir + ": " + std::strerror(error)};
    }
  }
  return std::nullopt;
}

void remove_work_dirs(std::size_t places, std::span<const std::string> srob) {
  for (std::size_t s = 0; s < places; ++s) {
    // Contents go before their directory, which must be empty for a plain removal.
    platform::remove_file(in_place(Place::tournament, in_work_dir(s, engine::kReportFile)));
    const std::string dir = work_dir_name(s);
    for (const std::string& robot : srob) platform::remove_robot_entry(in_place(Place::tournament, dir), robot);
    platform::remove_dir(in_place(Place::tournament, dir));
  }
}

// With dirs 0 place is ignored; otherwise it is not checked against count().
std::string RunPlaces::dir(std::size_t place) const { return dirs == 0 ? "." : work_dir_name(place); }

std::string RunPlaces::report(std::size_t place) const {
  return dirs == 0 ? engine::kReportFile : in_work_dir(place, engine::kReportFile);
}
