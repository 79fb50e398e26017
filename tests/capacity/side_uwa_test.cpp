#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cpt_test_pile.h"
#include "engine/capacity/capacity.h"
#include "engine/model/sp.h"

namespace korvu {
namespace {

using testing::cpt_sand_pile;
using testing::set_stress;

// An SI pile of outer and inner diameter D, Di (mm) embedded 5 m, in eight
// sand sublayers of 1 m with qc 10000 kPa, phi 30 and s'v 100 kPa at both
// ends; sublayer i has its top 5000 - 1000 (i - 1) mm above the tip.
std::unique_ptr<engine_state> uwa_sand_pile(double d, double di, int load_type) {
  return cpt_sand_pile(8, 5.0, d, di, load_type);
}

// Worked values at h = 5000 mm: D 500, Di 0 (Ar 1) gives s'rc 94.87,
// q1N 100, G 58502.1, ds'rd 9.36 and tau 48.60 kPa in compression, 36.45 in
// tension; D 914, Di 864 (IFR 0.8955, Ar 0.1998) gives 39.28 in compression.
TEST(SideUwa, SandWorkedValuesClosedAndOpen) {
  struct row {
    double d;
    double di;
    int load_type;
    double tau;
  };
  const row rows[] = {
      {500.0, 0.0, 0, 48.60},
      {500.0, 0.0, 1, 36.45},
      {914.0, 864.0, 0, 39.28},
      {914.0, 864.0, 1, 0.75 * 39.28},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("D " + std::to_string(r.d) + " Di " + std::to_string(r.di) + " load_type " +
                 std::to_string(r.load_type));
    auto s = uwa_sand_pile(r.d, r.di, r.load_type);
    compute_side_uwa(*s);
    for (const pair_end e : {pair_top, pair_bottom}) {
      EXPECT_NEAR(s->pairs.unit_friction_pair(e, 1), r.tau, 5.0E-3);
      EXPECT_EQ(s->methods.method_friction_pairs(e, 1, code::uwa),
                s->pairs.unit_friction_pair(e, 1));
    }
  }
}

// Within two diameters of the tip (1000 mm for D 500), at it and below it,
// h / D is taken as 2.
TEST(SideUwa, DistanceBoundNearAndBelowTheTip) {
  auto s = uwa_sand_pile(500.0, 0.0, 0);
  compute_side_uwa(*s);
  const double at_2 = s->pairs.unit_friction_pair(pair_bottom, 5);  // h = 1000
  EXPECT_LT(s->pairs.unit_friction_pair(pair_bottom, 4), at_2);     // h = 2000
  for (int i = 6; i <= 8; ++i) {
    SCOPED_TRACE("sublayer " + std::to_string(i));
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_bottom, i), at_2);
  }
}

// At zero stress the stress ratio is raised to 1.0E-7 inside q1N: the
// friction stays finite and the stress is not changed. A
// sublayer without cone resistance (a CPT file starting at qc 0) has none.
TEST(SideUwa, ZeroStressAndZeroConeResistance) {
  auto s = uwa_sand_pile(500.0, 0.0, 0);
  set_stress(*s, 1, 0.0, 100.0);
  s->cpt.cpt_point_count = 2;
  s->cpt.cpt_depth(1) = 1.0;
  s->cpt.cpt_qc(1) = 0.0;
  s->cpt.cpt_depth(2) = 10.0;
  s->cpt.cpt_qc(2) = 9000.0;
  s->sub.sublayer_qc(2) = 0.0;  // qc 0 from the table at 1 m
  compute_side_uwa(*s);
  const double top = s->pairs.unit_friction_pair(pair_top, 1);
  EXPECT_TRUE(std::isfinite(top));
  // q1N = 100 / sqrt(1.0E-7), G 138.8, ds'rd 0.022: tau = (94.87 + 0.022) tan 25
  EXPECT_NEAR(top, 44.25, 5.0E-3);
  EXPECT_EQ(s->pairs.effective_stress_pair(pair_top, 1), 0.0);
  EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 2), 0.0);
  EXPECT_EQ(s->pairs.unit_friction_pair(pair_bottom, 2), 0.0);
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(std::isfinite(s->nodes.node_side_resistance(k)));
}

}  // namespace
}  // namespace korvu
