// Engine reports, four-robot and duel: the result block the engine writes
// at a run's end, checked against the run and read into results.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/report_words.h"
#include "model/failure.h"
#include "platform/files.h"

// One position's result in a run.
struct RunResult {
  std::int32_t wins = 0, ties = 0;
};

// A report that cannot be read stops the tournament with this.
inline constexpr const char* kLoadFailed = "Errore nel caricamento di L\n";
// A robot the engine did not compile stops the tournament with this.
inline constexpr const char* kCompileFailed = "\n\nErrore nella compilazione di un robot!\n";

// The words the 1.2 engine prints before the first match and after the
// result block.
inline constexpr std::string_view kOpening = "Match play starting.";
inline constexpr std::array<std::string_view, 3> kTrailer = {"Match", "play", "finished."};
// How many of a report's last words hold the result block of `robots`
// robots and the trailer.
std::size_t report_words_wanted(int robots);
// Drops the trailer when the report ends with it; whether it did.
bool drop_trailer(ReportTail& tail);
// A robot's engine name (srob, trailing blank included) without its blank.
std::string engine_name(const std::string& srob);
// The position of the first robot the engine left out (it reports a robot
// that does not compile as disqualified and plays on without it), or -1
// when every group names its own robot. names: the robots' engine names in
// command-line order, trailing blank included.
int disqualified_position(const ReportTail& tail, const std::vector<std::string>& names);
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
// Checks the tail of the report at file, read whole and open at fd, of a
// run of the robots names (command-line order) playing `matches` matches:
// their results, or why the report is refused. shown names the report for
// the user.
Found<std::array<RunResult, 4>> judge_report(ReportTail tail, int fd, const platform::At& file,
                                             const std::string& shown, const std::vector<std::string>& names,
                                             long long matches);
