// Option lines of the command file and of the save file.
#pragma once
#include <cstdio>
#include <string>

// The confidence of a tournament in rounds (-s=P, S=P): P from 51 to 99;
// anything else is said on standard error, naming shown, and ignored.
void set_settle(const std::string& value, const std::string& shown);
// Its limit (-n, N=): N rounds, or Hh hours; anything else said and ignored.
void set_round_limit(const std::string& value, const std::string& shown);
// One line of a command file (L, M, X, D, T, O, C, K, E, A, S, N).
void apply_command_option(const std::string& line);
// The option lines of a command file, up to its end.
void read_command_options(std::FILE* fp);
// One line of a save file after its done count (M, X, D, T, C, K, L, E, R, A, S, N).
void apply_saved_option(const std::string& line);
// The next option line: kOptionRead characters at most; E, D and C lines
// whole, and so the J lines of a tournament in rounds.
bool read_option_line(std::FILE* fp, std::string& line);
// The save file's lines of the engine launcher, "E=" and its words, none
// without one. Readers that know no launcher ignore E lines.
std::string launcher_lines();
