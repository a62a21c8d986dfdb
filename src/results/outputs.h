// The outputs of the tournament as sinks (results/sink.h): each wraps the
// procedure that writes it. Each is handed at its making the outputs it
// writes, held by main, and the tournament it reads as it plays.
#pragma once
#include <memory>

#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/sink.h"

// The log of every report: it closes before the final results (the reports
// are copied to it as they are read, results/report.h).
std::unique_ptr<Sink> log_sink(MatchLog& log);
// The results archive: a row per committed run, closed after the final
// results, so that a failure there keeps the archive in the save file;
// the page counts the rows it adds.
std::unique_ptr<Sink> archive_sink(const TournamentState& t, Archive& archive, ResultsPage& page);
// The counting program (C=), run at every refresh.
std::unique_ptr<Sink> counter_sink(const TournamentState& t);
// The results file: at every refresh when D= named it, always at the end.
std::unique_ptr<Sink> results_file_sink(const TournamentState& t);
// The results page (-g, G=), with the round sums and the session's pace.
std::unique_ptr<Sink> page_sink(const TournamentState& t, HeldOutputs& held);
// -b: the progress line on standard error at every refresh.
std::unique_ptr<Sink> progress_line_sink(const TournamentState& t, const SessionClock& session);
// The screen: the standings at every refresh, and the final results.
std::unique_ptr<Sink> screen_sink(const TournamentState& t);
// The screen cleared and the terminal given back at the final results:
// after the counting program's last run, whose output the DOS console
// shows, and before anything of the end is written, so that a failure
// there is told on the plain terminal.
std::unique_ptr<Sink> screen_leaving_sink();
