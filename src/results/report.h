// Engine reports, four-robot and duel: read, checked and counted.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "results/match_log.h"
#include "results/report_words.h"

// One position's result in a run.
struct RunResult {
  std::int32_t wins = 0, ties = 0;
};
// A report as it counts: the result of each position of the entry, and
// where the report went in the log.
struct ReportRead {
  std::array<RunResult, 4> results{};
  LogPlace place;
};

// Reads the report at path of a run of entry (width robots, in command-line
// order), copying it whole to the log first when the log is on, and checks
// it: its results, or why it is refused. shown names the report for the user.
Found<ReportRead> read_report(const std::string& path, const std::string& shown, const signed char* entry,
                              int width);

// A report that cannot be read stops the tournament with this.
inline constexpr const char* kLoadFailed = "Errore nel caricamento di L\n";
// A robot the engine did not compile stops the tournament with this.
inline constexpr const char* kCompileFailed = "\n\nErrore nella compilazione di un robot!\n";

// The words the 1.2 engine prints before the first match and after the
// result block.
inline constexpr std::string_view kOpening = "Match play starting.";
inline constexpr std::array<std::string_view, 3> kTrailer = {"Match", "play", "finished."};
// Drops the trailer when the report ends with it; whether it did.
bool drop_trailer(ReportTail& tail);
// The robot's engine name, without its trailing blank.
std::string engine_name(int robot);
// The position in the entry of the first robot the engine left out (it
// reports a robot that does not compile as disqualified and plays on
// without it), or -1 when every group names its own robot.
int disqualified_position(const ReportTail& tail, const signed char* entry, int robots);
// Whether the name word of the last group fits the robot's engine name
// (srob, trailing blank included): a test on the set of its characters.
bool name_matches(const std::string& word, const std::string& srob);
// Whether the tail holds a whole result block of `robots` groups whose
// counted words carry their '='.
bool result_block_ok(const ReportTail& tail, int robots);
// Whether a run of `matches` matches can have ended so for one robot.
bool possible_result(const RunResult& result, long long matches);
// The wins and ties of the robot at position in the result block.
RunResult result_of(const ReportTail& tail, int position, int robots);
// The results of the first `robots` positions.
std::array<RunResult, 4> results_of(const ReportTail& tail, int robots);
// Adds the results of a run to the robots of entry.
void count_results(const std::array<RunResult, 4>& results, const signed char* entry, int robots);
// Adds the result block to the robots of entry.
void count_results(const ReportTail& tail, const signed char* entry, int robots);
// The report's last 4 words per robot are: a word, the robot's name, its
// wins after '=', its ties after '='.
