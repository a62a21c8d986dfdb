// Standings: efficiency, order, the results file and the screen.
#pragma once
#include <array>
#include <cstdio>

#include "qzl/state.h"

// A robot's efficiency: points as a percentage of win x played, in single
// precision; -1 for a robot that has not played.
float efficiency(int robot);
// Robot indices in standings order.
std::array<int, kMaxRobots> ranking();
// The standings text on fp; nr 0 selects the final title.
void stampa(std::FILE* fp, int maxrow, Count nr);
// The standings on the screen, during the run.
void stampaw(Count nr);
// Stops the start when the results file cannot be written, before any
// engine run (an existing file is left as it is).
void check_results_file();
// The periodic update of the standings.
void aggiorna(Count nr);
// The results at the end: nr 0 for a tournament played to its end; a
// tournament stopped before it, of nr entries in this run, keeps the
// running title.
void finale(Count nr);
