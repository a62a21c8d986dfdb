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

// Whether the tournament keeps its log of reports, and how it opens it.
enum class LogMode : char {
  none,       // no log
  fresh,      // a new log, headed before the first report
  continued,  // a resumed tournament appends to the log it had
};

struct TournamentState {
  Int numrob = 0;    // robots in the tournament, the -r robot included
  Int limrob = 0;    // only combinations whose lowest robot is below limrob
  Int numinc = 0;    // matches per engine run
  Int mnuminc = 0;   // value of -m
  std::int32_t c = 0;     // entry being played
  std::int32_t bias = 0;  // entries played in earlier runs of a resumed tournament
  Int matches = 100;      // standings refresh interval, in entries
  std::string fileout = "parziali.txt";  // the results file: the .sco name, or D=
  bool isfileout = false;  // D= named it: it is written at every refresh too
  LogMode log = LogMode::none;
  bool ordine = false;     // the schedule keeps its generation order (O)
  Int rep = 1;       // engine runs per entry; 0 requests X mode before the run
  Int win = 3;       // points for a win
  Int pari = 1;      // points for a tie
  bool rtest = false;      // -r named a robot that meets every combination
  bool mtest = false;      // -m overrides the command file's matches per run
  bool quiet = false;      // -q: no screen, no questions
  bool progress = false;   // -b: a progress line on standard error at every refresh
  bool f2f = false;        // Face2Face: duels instead of four-robot runs
  std::string versio = "QUARZEL v" QZL_VERSION;     // the version line of banners and log
  std::string robstring = "torneo.rob";    // the command file
  bool fake = false;  // DOS build: the engine is not the version the patch list fits
  std::string fk;    // extra engine switches after the match count
  std::array<std::string, kMaxRobots> rob{};   // robot paths as the command file gives them
  std::array<std::string, kMaxRobots> srob{};  // engine names, each with its trailing blank
  std::array<std::array<std::int32_t, 3>, kMaxRobots> data{};  // played, won, tied per robot
  std::vector<signed char> in;  // the match table
  std::string extcount;   // the counting program's command line (C=)
  std::string dirstring;  // the tournament directory: the -d name, or the command file's
  std::string outstring;  // the results name, from -d or the command file, with .sco
  int jobs = 1;      // engine runs at once (-j); the DOS build has no such switch
  Int run_secs = -1;         // -u / U=: seconds an engine run may last, 0 none, -1 not given (none)
  Int checkpoint_secs = -1;  // -k / K=: seconds between checkpoints, 0 none, -1 not given (1)
  long long saved_log_bytes = -1;  // L= of a save file: the log's length then (-1: not recorded)
  std::vector<std::string> launcher;  // the words started before the engine (-e, E=); none: no launcher
  bool etest = false;    // -e named the launcher: E= lines leave it as it is
  std::string archive;  // -a / A=: the results archive, in the start directory
  long long saved_archive_bytes = -1;  // A= of a save file: the archive's length then (-1: not recorded)
  // A tournament in rounds (-s, S=): each round plays every combination;
  // after each whole round it ends once its ranking is settled.
  Int settle = 0;            // the confidence, in per cent; 0: one round, as always
  Int round_limit = -1;      // -n / N=: at most this many rounds (-1: not given)
  Int hour_limit = 0;        // -n=Hh / N=Hh: at most H hours of play (then no round limit)
  Int round = 1;             // the round being played, from 1
  long long played_secs = 0;  // seconds played in the earlier sessions of a resumed tournament
  std::string pagefile;  // the results page (-g, G=); empty: none
  bool gtest = false;    // -g named the page: G= lines leave it as it is
};

// What the settings say (matches per run, limits, rounds): one place,
// taking the record; included here for the callers of the record.
#include "model/settings.h"
