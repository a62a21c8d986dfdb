// The one record of tournament-wide state, its capacities and shared constants.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qzl/build.h"

using build::Count;
using build::Int;

// Rows of the robot lists and of the score table: 24 robots of the command
// file plus the one added with -r.
inline constexpr int kMaxRobots = 25;
// Robots the help promises for the command file.
inline constexpr int kHelpRobots = 24;
// Option lines and save-file lines are read this many characters at a time.
inline constexpr int kOptionRead = 79;
// Longest word a report ring slot keeps (a slot is 80 characters).
inline constexpr std::size_t kSlotChars = 79;
// Longest word kept from a remote command file.
inline constexpr std::size_t kCommandWordChars = 127;

// Engine runs at once, at most.
inline constexpr int kMaxJobs = 64;

enum Counter { kPlayed = 0, kWon = 1, kTied = 2 };

struct TournamentState {
  Int numrob = 0;    // robots in the tournament, the -r robot included
  Int limrob = 0;    // only combinations whose lowest robot is below limrob
  Int numinc = 0;    // matches per engine run
  Int mnuminc = 0;   // value of -m
  std::int32_t c = 0;     // entry being played
  std::int32_t bias = 0;  // entries played in earlier runs of a resumed tournament
  Int matches = 100;      // standings refresh interval, in entries
  std::string fileout = "parziali.txt";
  char isfileout = 0;
  char log = 0;      // 0 none, 1 new log, 2 continued log
  char ordine = 0;
  Int rep = 1;       // engine runs per entry; 0 requests X mode before the run
  Int win = 3;
  Int pari = 1;
  char rtest = 0;
  char mtest = 0;
  char quiet = 0;
  char f2f = 0;
  std::string versio = "QUARZEL v1.5";
  std::string robstring = "torneo.rob";
  char fake = 0;     // DOS build: the engine is not the version the patch list fits
  std::string fk;    // extra engine switches after the match count
  std::array<std::string, kMaxRobots> rob{};
  std::array<std::string, kMaxRobots> srob{};
  std::array<std::array<std::int32_t, 3>, kMaxRobots> data{};
  std::vector<signed char> in;  // the match table
  std::FILE* flog = nullptr;
  std::string extcount;
  std::string dirstring;
  std::string outstring;
  int jobs = 1;      // engine runs at once (-j); the DOS build has no such switch
};

extern TournamentState ts;

// Bytes per match-table entry in the current mode.
inline int entry_width() { return ts.f2f ? 2 : 4; }
