// The tournament directory with every robot in it.
#pragma once
#include <span>
#include <string>

#include "engine/engine.h"
#include "model/failure.h"
#include "qzl/state.h"

// The robots the directory receives: their paths as the robot list gives
// them (cut here at a line end), and the names the engine will know them
// by, each with its trailing blank, which placing them writes.
struct RobotFiles {
  std::span<std::string> paths;
  std::span<std::string> engine_names;
};

// The robot rows of a tournament record.
inline RobotFiles robot_files(TournamentState& t) {
  const auto n = static_cast<std::size_t>(t.numrob);
  return {{t.rob.data(), n}, {t.srob.data(), n}};
}

// Creates the tournament directory dir, or recovers one a run that died
// left (when it and its lock file are the user's alone), and puts every
// robot into it; returns the engine as it was prepared there. A fault of
// the robot list fails with the message of its source (status 0 command
// file, 1 save file); version is the program the user is told to launch
// again once a directory left behind is deleted.
Found<engine::Prepared> build_tournament_dir(const std::string& dir, const RobotFiles& robots,
                                                     const std::string& version, int status);
