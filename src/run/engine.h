// Engine runs of the tournament: their commands from its settings, and how
// a failed or interrupted run ends it.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "model/failure.h"
#include "qzl/state.h"
#include "run/pacing.h"
#include "run/runner.h"

// X mode (rep 0): one engine run per match, numinc runs of one match each.
void convert_x_mode(Int& rep, Int& numinc);
// What shapes every match run of the tournament t.
engine::MatchLine match_line(const TournamentState& t);
// The run of the robots of an entry (their engine names srob) in the order
// given, width of them.
engine::Command engine_command(const engine::MatchLine& line, const std::array<std::string, kMaxRobots>& srob,
                               const signed char* order, int width);
// A failed run: its messages. launcher: the tournament's; limit_seconds:
// the time limit of a run (-u or U=), 0 for none.
Failure run_failure(const std::string& text, const platform::ProcStatus& status,
                    const std::vector<std::string>& launcher, Int limit_seconds);
// A second signal while a save was pending stopped the run.
Failure interrupted(const std::string& text);
