// Option lines of the command file and of the save file.
#pragma once
#include <cstdio>
#include <string>

// One line of a command file (L, M, X, D, T, O, C, K, E, A).
void apply_command_option(const std::string& line);
// The option lines of a command file, up to its end.
void read_command_options(std::FILE* fp);
// One line of a save file after its done count (M, X, D, T, C, K, L, E, R, A).
void apply_saved_option(const std::string& line);
// The next option line: kOptionRead characters at most; E, D and C lines
// whole.
bool read_option_line(std::FILE* fp, std::string& line);
// The save file's lines of the engine launcher, "E=" and its words, none
// without one. Readers that know no launcher ignore E lines.
std::string launcher_lines();
