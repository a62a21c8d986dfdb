// Reading the robot list and building the tournament directory.
#pragma once
#include <cstdio>
#include <optional>

#include "core/failure.h"

// Reads the command file of a new tournament: its robot list, then, with
// the tournament directory built, its option lines. A fault of the robot
// list stops the start.
void init(std::FILE* fp);
// Robot count, match count and robot paths of a command file (status 0) or
// a save file (status 1): nothing, or the fault with its place.
std::optional<Failure> read_robot_list(std::FILE* fp, int status);
// Names on standard error, at the exit, the robots the command file lists
// that a resumed tournament lacks, so that the user knows they are left out.
void name_robots_left_out();
