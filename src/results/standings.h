// Standings: efficiency, order, the results file and the screen.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "qzl/state.h"

// Played, won and tied per robot.
using ScoreTable = std::array<std::array<std::int32_t, 3>, kMaxRobots>;

// Points for a win and for a tie.
struct Scoring {
  Int win = 3, pari = 1;
};

// The score table as the standings read it: the robots' rows, how many
// robots there are, how they score, and their engine names (each with its
// trailing blank).
struct Standings {
  const ScoreTable& data;
  int robots = 0;
  Scoring scoring;
  const std::array<std::string, kMaxRobots>& names;
};
// The standings of a tournament record.
Standings standings_of(const TournamentState& t);

// A robot's efficiency: points as a percentage of win x played, in single
// precision; -1 for a robot that has not played.
float efficiency(const Standings& s, int robot);
// Robot indices in standings order.
std::array<int, kMaxRobots> ranking(const Standings& s);
// Entries played and entries of the whole tournament, as the running
// title counts them: c + bias + 1 of nr + bias.
struct EntryProgress {
  long long played, total;
  int percent;
};
EntryProgress entry_progress(std::int32_t c, std::int32_t bias, Count nr);
// The title line of the standings, its line end included; nr 0 selects
// the final one, else progress counts the entries.
std::string title_line(Count nr, const EntryProgress& progress);
// The standings text on fp under title.
void stampa(std::FILE* fp, const Standings& s, int maxrow, const std::string& title);
// The standings on the screen, during the run.
void stampaw(const Standings& s, const std::string& title);
// The standings text, a line each (line ends included): the title, the
// column heads and up to maxrow rows.
std::vector<std::string> standings_lines(const Standings& s, int maxrow, const std::string& title);
// Writes an output file whole (the results file, the results page): a
// regular file (or a missing one) is replaced by a new one renamed over
// it, so that a crash never leaves it cut short; anything else (a device, a
// pipe, the user's own link) is written in place. With sync lazy the new
// file is left to the system to put on the disk (platform::Sync). False
// with errno set.
bool write_output(const std::string& path, const std::string& text, platform::Sync sync = platform::Sync::disk);
