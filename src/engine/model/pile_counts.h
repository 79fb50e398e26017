#pragma once
// The counts that the pile length and the length increment give: nodes along
// the pile and rows of every capacity table, which are also the segments of
// the load-transfer analysis.

#include "engine/model/sp.h"

namespace korvu {

// Added to a quotient of lengths before it is truncated to a count.
inline constexpr double round_tolerance = 1.0E-6_sp;

// int(length / increment + round_tolerance), truncated towards zero; held
// within the int range so that a runaway quotient counts as very many.
int count_increments(double length, double increment);

// Printed rows for m increments and the print interval k: nodes 1, 1 + k,
// 1 + 2k, ... and always the last node m + 1. Computed in 64 bits, so that a
// print interval near the integer limit gives two rows.
int printed_row_count(int m, int k);

}  // namespace korvu
