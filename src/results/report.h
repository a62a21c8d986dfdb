// Engine report parsers: four-robot and duel.
#pragma once
#include <string>

#include "results/report_words.h"

// Parses "L" into the score table for the robots of entry c, copying it to
// the log first when the log is on. A bad report does not return.
void analisi();
void analisif2f();
// The report file the parsers read: "L", or a parallel run's own report.
void set_report_file(const std::string& path);

// Whether the name word of the last group fits the robot's engine name
// (srob, trailing blank included): a test on the set of its characters.
bool name_matches(const std::string& word, const std::string& srob);
// Whether the tail holds a whole result block of `robots` groups whose
// counted words carry their '='.
bool result_block_ok(const ReportTail& tail, int robots);
// Adds the result block to the robots of entry c.
void count_results(const ReportTail& tail, int robots);
