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

// An SI pile D = 500 mm, embedded 5 m, in ten sand sublayers of 1 m with
// qc 10000 kPa, phi 30 and s'v 100 kPa at both ends: sublayer i has its top
// 5000 - 1000 (i - 1) mm above the tip.
std::unique_ptr<engine_state> icp_sand_pile(double di, int load_type) {
  return cpt_sand_pile(10, 5.0, 500.0, di, load_type);
}

// Worked values at h = 5000 mm: Di = 0 (R* 250, r 20) gives s'rc 92.90,
// G 75108.9, ds'rd 12.02 and tau 48.92 kPa in compression, 40.26 in tension;
// Di = 450 (R* 108.97, r 45.88) gives 27.79 in tension, with the factor 0.9
// of an open pile.
TEST(SideIcp, SandWorkedValues) {
  struct row {
    const char* what;
    double di;
    int load_type;
    double tau;
    double tolerance;
  };
  const double radial = 0.029_sp * 10000.0 * std::pow(45.88, -0.38_sp);
  const double dilation = 2.0 * 75108.9 * 0.02 / 250.0;
  const row rows[] = {
      {"closed, compression", 0.0, 0, 48.92, 5.0E-3},
      {"closed, tension", 0.0, 1, 40.26, 5.0E-3},
      {"open, tension", 450.0, 1, 27.79, 5.0E-3},
      {"open, compression", 450.0, 0, (radial + dilation) * std::tan(25.0 / 57.2958), 5.0E-3},
      {"inner diameter at the open-end threshold", 1.0E-5_sp, 1, 40.26, 5.0E-3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = icp_sand_pile(r.di, r.load_type);
    compute_side_icp(*s);
    for (const pair_end e : {pair_top, pair_bottom}) {
      EXPECT_NEAR(s->pairs.unit_friction_pair(e, 1), r.tau, r.tolerance);
      EXPECT_EQ(s->methods.method_friction_pairs(e, 1, code::icp_mtd),
                s->pairs.unit_friction_pair(e, 1));
    }
  }
}

// The tangent of phi - 5 is kept per sublayer with its argument and shared
// with the API RP 2A and UWA sand rules: on one state whose friction angles
// change between the methods, ICP/MTD gives the friction of a fresh state.
TEST(SideIcp, SharedInterfaceTangentFollowsTheFrictionAngle) {
  const auto set_phi = [](engine_state& s, double phi) {
    for (int i = 1; i <= 10; ++i) s.sub.sublayer_friction_angle(i) = phi;
  };
  auto kept = icp_sand_pile(0.0, 0);
  for (const double phi : {30.0, 36.0, 36.0, 25.0}) {
    SCOPED_TRACE(phi);
    set_phi(*kept, phi);
    compute_side_api(*kept);
    compute_side_uwa(*kept);
    compute_side_icp(*kept);
    auto fresh = icp_sand_pile(0.0, 0);
    set_phi(*fresh, phi);
    compute_side_icp(*fresh);
    for (const pair_end e : {pair_top, pair_bottom}) {
      EXPECT_EQ(kept->pairs.unit_friction_pair(e, 1), fresh->pairs.unit_friction_pair(e, 1));
    }
    set_phi(*kept, phi + 2.0);  // the next methods' rules see other angles
    compute_side_api(*kept);
  }
}

// Within 8 R* of the tip (2000 mm for R* 250), at it and below it, r is 8.
TEST(SideIcp, DistanceBoundNearAndBelowTheTip) {
  auto s = icp_sand_pile(0.0, 0);
  compute_side_icp(*s);
  const double at_8 = s->pairs.unit_friction_pair(pair_bottom, 4);  // h = 2000
  EXPECT_LT(s->pairs.unit_friction_pair(pair_bottom, 3), at_8);     // h = 3000
  for (int i = 5; i <= 10; ++i) {                                   // h = 1000 down to -5000
    SCOPED_TRACE("sublayer " + std::to_string(i));
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_bottom, i), at_8);
  }
}

// A CPT file starting at qc 0 at the ground surface: the first sublayer
// takes qc 0 and has no friction; the ground surface (s'v 0, qc > 0) has
// none either (G is 0 there); every value is finite.
TEST(SideIcp, NoFrictionWithoutConeResistanceOrStress) {
  for (const int load_type : {0, 1}) {
    SCOPED_TRACE("load_type " + std::to_string(load_type));
    auto s = icp_sand_pile(0.0, load_type);
    s->cpt.cpt_point_count = 2;
    s->cpt.cpt_depth(1) = 0.0;
    s->cpt.cpt_qc(1) = 0.0;
    s->cpt.cpt_depth(2) = 10.0;
    s->cpt.cpt_qc(2) = 10000.0;
    s->sub.sublayer_qc(1) = 0.0;
    s->sub.sublayer_qc(2) = 0.0;  // 1000 kPa from the table at 1 m
    set_stress(*s, 1, 0.0, 20.0);
    set_stress(*s, 2, 20.0, 40.0);
    set_stress(*s, 3, 0.0, 60.0);
    compute_side_icp(*s);
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 1), 0.0);
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_bottom, 1), 0.0);
    EXPECT_GT(s->pairs.unit_friction_pair(pair_top, 2), 0.0);
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 3), 0.0);
    EXPECT_GT(s->pairs.unit_friction_pair(pair_bottom, 3), 0.0);
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE("node " + std::to_string(k));
      EXPECT_TRUE(std::isfinite(s->nodes.node_side_resistance(k)));
    }
    // Nothing is written back into the stresses.
    EXPECT_EQ(s->pairs.effective_stress_pair(pair_top, 1), 0.0);
  }
}

}  // namespace
}  // namespace korvu
