// What the program knows of the engine: the command of a run as the words
// it is started with, how a run is started and how it ended, the longest
// robot name it holds and how it seeds its matches. The build chooses the
// engine by the file it links: engine/crobots.cpp runs the engine on the
// search path, engine/dos_copy.cpp the DOS build's engine copy
// (engine/dos_patch.h) through the command interpreter. What a run writes
// is read by engine/report.h (a match's report) and engine/listing.h (a
// compile-only run's listing).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/failure.h"
#include "platform/files.h"
#include "platform/process.h"
#include "qzl/build.h"

namespace engine {
// The report of a run, in the directory the run plays in.
inline constexpr const char* kReportFile = "L";
// The cycle limit of every match.
inline constexpr const char* kCycleLimit = "-l200000";
// The switch of a compile-only run: the robots compiled and listed, no match played.
inline constexpr const char* kCompileOnly = "-c";

// What shapes every match run of a tournament.
struct MatchLine {
  build::Int matches = 1;              // matches per run, the count after -m
  bool face2face = false;              // duels: the count takes four digits
  std::string extra;                   // extra switches, blank separated, after the count
  std::vector<std::string> launcher;   // started with its words, the engine after them
};

// One engine run, as its words: the argument vector it starts with and the
// text shown of it are both made from them, the text once, when it is built.
struct Command {
  std::vector<std::string> launcher;  // the launcher's words, before the engine
  std::vector<std::string> switches;  // the engine's switches, in their order
  std::vector<std::string> robots;    // the robots' engine names, trailing blank included
  bool compile_only = false;          // the engine's -c: its listing, no match
  std::string text;                   // the command line as the user is shown it
};

// The count field: matches in two digits (four in Face2Face mode), or as
// many as it needs.
std::string count_field(build::Int matches, bool face2face);
// The engine names of the robots of order, width of them, from names by robot.
std::vector<std::string> in_order(std::span<const std::string> names, const signed char* order, int width);
// The run of robots (engine names, in command-line order) under line.
Command match_command(const MatchLine& line, const std::vector<std::string>& robots);
// The compile-only run of one robot (its engine name, blank included),
// through the launcher as every engine run.
Command compile_command(const std::vector<std::string>& launcher, const std::string& robot);
// The words the run starts with: the launcher's, the engine, its switches
// and the files of the robots.
std::vector<std::string> argv_of(const Command& cmd);
// The command line shown of cmd: the same words, the robots as the
// tournament names them, and the streams the run gets after the engine.
std::string shown(const Command& cmd);

// The rest is the build's engine.

// What preparing the engine found.
struct Prepared {
  bool fake = false;   // not the engine version the DOS patch fits: it runs as it is, with its own display
  std::string extra;   // the switch every match run then has after the count (MatchLine::extra)
};
// Prepares the engine right after the tournament directory dir has been
// made: the DOS build makes its engine copy there, the Linux build runs the
// engine on the search path as it is. What it found, or why the tournament
// cannot play.
Found<Prepared> prepare(const std::string& dir);
// Removes what prepare made, if anything; safe to call again.
void discard();

// The engine as a run names it.
extern const char* const kProgram;
// The streams a run gets, as the build's users write them after a program.
std::string shown_streams(bool compile_only);
// Starts cmd in directory dir without waiting, its report (or its listing)
// into dir's kReportFile, which it may write up to report_bytes.
platform::Started start(const Command& cmd, const platform::At& dir, std::int64_t report_bytes);
// How a run ended, from its reaped status: the DOS command interpreter
// does not hand back the engine's own status, so there every run it
// started counts as played.
platform::ProcStatus outcome(const platform::ProcStatus& reaped);
// Why a run failed, in the user's words: the program that failed is the
// launcher, when there is one (its first word), or the engine.
std::string failure_cause(const platform::ProcStatus& status, const std::vector<std::string>& launcher);
// The failure of the run shown as text, with its cause. The DOS console,
// which the engine copy draws on, is cleared for the message at once.
Failure run_failure(const std::string& text, const std::string& cause);
// The longest robot name the engine holds, without its trailing blank.
extern const std::size_t kNameChars;

// The engine seeds its random generator once per run from the clock in
// whole seconds, read between the run's start and its end: two runs that
// start in the same second with the same sources in the same order play
// the same match. Whether a run starting in second `now` may draw the seed
// of an earlier run of the same sources in the same order, which ended in
// second `ended`.
inline bool may_share_seed(std::int64_t ended, std::int64_t now) { return ended >= now; }
}  // namespace engine
