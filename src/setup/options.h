// Option lines of the command file and of the save file, read as the
// option table's rows say.
#pragma once
#include <cstdio>
#include <string>

#include "qzl/state.h"

// One line of a command file into s (L, M, X, D, T, O, C, K, U, E, G, A, S,
// N); any other line that is not blank is said to be ignored.
void apply_command_option(TournamentState& s, const std::string& line);
// The option lines of a command file into s, up to its end.
void read_command_options(TournamentState& s, std::FILE* fp);
// One line of a save file after its done count into s (M, X, D, T, C, K, U,
// L, G, E, R, A, S, N); others do nothing.
void apply_saved_option(TournamentState& s, const std::string& line);
// The next option line: kOptionRead characters at most; E, D, C, G, A and
// R lines whole, and so the J lines of a tournament in rounds.
bool read_option_line(std::FILE* fp, std::string& line);
