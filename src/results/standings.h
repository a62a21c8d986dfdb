// Standings: efficiency, order, the results file and the screen.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "qzl/state.h"

// A robot's efficiency: points as a percentage of win x played, in single
// precision; -1 for a robot that has not played.
float efficiency(int robot);
// Robot indices in standings order.
std::array<int, kMaxRobots> ranking();
// Entries played and entries of the whole tournament, as the running
// title counts them: c + bias + 1 of nr + bias.
struct EntryProgress {
  long long played, total;
  int percent;
};
EntryProgress entry_progress(Count nr);
// The title line of the standings, its line end included; nr 0 selects
// the final one.
std::string title_line(Count nr);
// The standings text on fp; nr 0 selects the final title.
void stampa(std::FILE* fp, int maxrow, Count nr);
// The standings on the screen, during the run.
void stampaw(Count nr);
// The standings text, a line each (line ends included): the title, the
// column heads and up to maxrow rows; nr 0 selects the final title.
std::vector<std::string> standings_lines(int maxrow, Count nr);
// Writes an output file whole (the results file, the results page): a
// regular file (or a missing one) is replaced by a new one renamed over
// it, so that a crash never leaves it cut short; anything else (a device, a
// pipe, the user's own link) is written in place. With sync lazy the new
// file is left to the system to put on the disk (platform::Sync). False
// with errno set.
bool write_output(const std::string& path, const std::string& text, platform::Sync sync = platform::Sync::disk);
