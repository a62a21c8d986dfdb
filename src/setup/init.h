// Reading the robot list and building the tournament directory.
#pragma once
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "model/failure.h"
#include "qzl/state.h"

// Reads the command file of a new tournament: its robot list, then, with
// the tournament directory built, its option lines. A fault of the robot
// list or of the directory is handed back, and nothing more is read.
std::optional<Failure> init(TournamentState& s, std::FILE* fp);
// Robot count, match count and robot paths of a command file (status 0) or
// a save file (status 1) into the tournament's robot rows, after the -r
// robot and with -m's count: nothing, or the fault with its place.
std::optional<Failure> read_robot_list(TournamentState& s, std::FILE* fp, int status);
// A fault of the robot list or of a robot: the message of its source
// (status 0 command file, 1 save file, other a robot) and the cause.
Failure list_fault(int status, const std::string& cause);
// Names on standard error, at the exit, the robots command_file lists
// that a resumed tournament's robots lack, so that the user knows they are
// left out.
void name_robots_left_out(const std::string& command_file, std::span<const std::string> robots);
