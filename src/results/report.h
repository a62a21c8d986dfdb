// Engine report parsers: four-robot and duel.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "results/report_words.h"

// Parses the report at path (inside the tournament directory) into the
// score table for the robots of entry, copying it to the log first when the
// log is on. A bad report does not return.
void analisi(const std::string& report, const signed char* entry);
void analisif2f(const std::string& report, const signed char* entry);

// The words the 1.2 engine prints after the result block.
inline constexpr std::array<std::string_view, 3> kTrailer = {"Match", "play", "finished."};
// Drops the trailer when the report ends with it.
void drop_trailer(ReportTail& tail);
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
// One position's result in a run.
struct RunResult {
  std::int32_t wins = 0, ties = 0;
};
// The wins and ties of the robot at position in the result block.
RunResult result_of(const ReportTail& tail, int position, int robots);
// The results of the first `robots` positions.
std::array<RunResult, 4> results_of(const ReportTail& tail, int robots);
// Adds the results of a run to the robots of entry.
void count_results(const std::array<RunResult, 4>& results, const signed char* entry, int robots);
// Adds the result block to the robots of entry.
void count_results(const ReportTail& tail, const signed char* entry, int robots);
