// The match table: generation, count and shuffles.
#pragma once
#include <vector>

#include "qzl/state.h"

void scambia(int i, int j, signed char* in);
void scambiaf2f(int i, int j, signed char* in);
void mischia(int j, signed char* in);
void mischiaf2f(int j, signed char* in);
// One entry point per concept for the twins above: the in-entry shuffle of
// entry j, and the swap of entries i and j, for entries of width robots.
void shuffle_entry(int j, signed char* in, int width);
void swap_entries(int i, int j, signed char* in, int width);
void randomize();
// The closed-form count of four-robot combinations for numrob and limrob.
std::int32_t combinations4(std::int32_t numrob, std::int32_t limrob);
// Generates, counts and (unless ordine) shuffles the schedule of the
// settings' robots into the match table in; returns k, its entries. An
// empty schedule is told on standard error at the end.
Count build_schedule(std::vector<signed char>& in, const TournamentState& settings);
// The table of a later round of a tournament in rounds: every combination
// again, shuffled (unless ordine) in an order that follows from the round.
Count build_round_schedule(std::vector<signed char>& in, const TournamentState& settings, Int round);
