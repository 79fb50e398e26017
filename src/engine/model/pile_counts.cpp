#include "engine/model/pile_counts.h"

namespace korvu {

int count_increments(double length, double increment) {
  const double q = length / increment + round_tolerance;
  if (!(q < 1.0E9_sp)) return 1000000000;
  if (!(q > -1.0E9_sp)) return -1000000000;
  return static_cast<int>(q);
}

// c = (m + k) div k rows at nodes 1, 1 + k, ..., 1 + (c - 1) k; one more,
// c + 1, when the last of them, (c - 1) k + 1, falls short of node m + 1.
int printed_row_count(int m, int k) {
  const long long kk = k;
  const long long c = (m + kk) / kk;
  return static_cast<int>((c - 1) * kk + 1 < m + 1 ? c + 1 : c);
}

}  // namespace korvu
