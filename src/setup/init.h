// Reading the robot list and building the tournament directory.
#pragma once
#include <cstdio>

// Reads the command file (status 0) or the save file header (status 1).
// A new tournament's directory is built and its option lines applied here;
// a resumed one's directory is built by build_tournament_dir once the rest
// of the save file has been read and checked.
void init(std::FILE* fp, int status);
// Robot count, match count and robot paths; errore(status) on a fault.
void read_robot_list(std::FILE* fp, int status);
// Creates the tournament directory and puts every robot into it; a fault of
// the robot list (status 0 command file, 1 save file) is errore(status).
void build_tournament_dir(int status);
// The option lines of a command file, up to its end.
void read_command_options(std::FILE* fp);
