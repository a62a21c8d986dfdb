// The outputs of the tournament as sinks (results/sink.h): each wraps the
// procedure that writes it.
#pragma once
#include <memory>

#include "results/sink.h"

// The log of every report: it closes before the final results (the reports
// are copied to it as they are read, results/report.h).
std::unique_ptr<Sink> log_sink();
// The results archive: a row per committed run, closed after the final
// results, so that a failure there keeps the archive in the save file.
std::unique_ptr<Sink> archive_sink();
// The counting program (C=), run at every refresh.
std::unique_ptr<Sink> counter_sink();
// The results file: at every refresh when D= named it, always at the end.
std::unique_ptr<Sink> results_file_sink();
// The results page (-g, G=).
std::unique_ptr<Sink> page_sink();
// -b: the progress line on standard error at every refresh.
std::unique_ptr<Sink> progress_line_sink();
// The screen: the standings at every refresh, the terminal given back
// before the final results, which it then prints.
std::unique_ptr<Sink> screen_sink();
