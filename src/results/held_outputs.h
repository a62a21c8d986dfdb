// The outputs of the one tournament this process plays, held in one place
// until the player holds them as its sinks: the log, the archive, the
// results page, the sums of a tournament in rounds and the session's clock.
// Only call sites that cannot be handed them yet reach them here.
#pragma once
#include "results/archive.h"
#include "results/match_log.h"
#include "results/pace.h"
#include "results/page.h"
#include "results/round_sums.h"

struct HeldOutputs {
  MatchLog log;
  Archive archive;
  ResultsPage page;
  RoundSums rounds;
  SessionClock session;
};

// The tournament's outputs.
HeldOutputs& held_outputs();
// Closes them and starts again from none, for a test.
void reset_held_outputs();
