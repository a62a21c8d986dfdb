// The one instance of the tournament state.
#include "qzl/state.h"

TournamentState ts;
