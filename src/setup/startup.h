// Start-up: stale command, banners, match table, names, save-file question.
#pragma once
#include "platform/files.h"

void remove_stale_command();
// The zero-filled match table; "Memoria non allocata" when it cannot be had.
void allocate_table();
// Command file, output, directory and results file names.
void derive_names();
void banner_screen();
// The save file's name: dirstring followed by ".dat".
std::string save_file_name();
// Looks for the save file and asks about it; true for a new tournament.
// When resuming, savefile is left open at its first line.
bool choose_new_tournament(platform::FilePtr& savefile);
void show_start_messages(bool nuovo);
