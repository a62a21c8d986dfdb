// Option lines of the command file and of the save file.
#pragma once
#include <string>

// One line of a command file (L, M, X, D, T, O, C, K, A).
void apply_command_option(const std::string& line);
// One line of a save file after its done count (M, X, D, T, C, K, L, R, A).
void apply_saved_option(const std::string& line);
