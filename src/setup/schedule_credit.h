// The archive's credit applied to the schedule: the entries the archive
// already holds are taken off the match table, and the rest keep their
// order, so that a resumed or repeated tournament plays only what is new.
#pragma once
#include <functional>
#include <vector>

#include "qzl/state.h"

// Hands each of the first k entries of table (width robots each) in turn,
// as it was, to credited, which counts what the archive holds of it and
// says whether that takes it off; the entries left move up in their order.
// Returns how many are left.
Count drop_credited(std::vector<signed char>& table, Count k, int width,
                    const std::function<bool(const signed char* entry)>& credited);
