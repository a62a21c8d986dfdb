// The outputs of the one tournament this process plays, which main holds
// and hands down: the log, the archive, the results page, the sums of a
// tournament in rounds and the session's clock.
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
