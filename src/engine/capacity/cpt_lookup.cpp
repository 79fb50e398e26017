#include "engine/capacity/cpt_lookup.h"

namespace korvu {

// qc(z), psf / kPa, with j the first point (j >= 2) with z <= cpt_depth(j):
//   cpt_qc(j) - (cpt_depth(j) - z) * (cpt_qc(j) - cpt_qc(j-1)) / (cpt_depth(j) - cpt_depth(j-1))
double cpt_qc_at_depth(const cpt_table& cpt, double z) {
  const int n = cpt.cpt_point_count;
  if (n < 1) return 0.0;
  if (z <= cpt.cpt_depth(1)) return cpt.cpt_qc(1);
  for (int j = 2; j <= n; ++j) {
    if (z <= cpt.cpt_depth(j)) {
      return cpt.cpt_qc(j) - (cpt.cpt_depth(j) - z) * (cpt.cpt_qc(j) - cpt.cpt_qc(j - 1)) /
                                 (cpt.cpt_depth(j) - cpt.cpt_depth(j - 1));
    }
  }
  return cpt.cpt_qc(n);
}

}  // namespace korvu
