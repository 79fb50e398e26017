#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cpt_test_pile.h"
#include "engine/capacity/capacity.h"
#include "engine/model/sp.h"

namespace korvu {
namespace {

using testing::set_stress;
using testing::side_test_grid;

// The atmospheric pressure of the English rules, 100 kPa in ksf rounded to
// single precision.
constexpr double pa_ksf_single = double(float(100.0 / 47.88));

// A pile embedded 10 m (or the same in ft) in ten sublayers of 1 m, D 500
// mm, closed, steel, compression. Sublayer 6 has its top at 5 m: z / L 0.5.
// Values are given in SI and converted for an English run.
struct unit_scale {
  double length;    // ft per m
  double stress;    // ksf per kPa
  double qc;        // psf per kPa
  double diameter;  // in per mm
};
unit_scale scale_of(int unit_system) {
  if (unit_system == 1) return {1.0 / 0.3048, 1.0 / 47.88, 1000.0 / 47.88, 1.0 / 25.4};
  return {1.0, 1.0, 1.0, 1.0};
}

std::unique_ptr<engine_state> ngi_pile(int unit_system) {
  const unit_scale u = scale_of(unit_system);
  auto s = side_test_grid(10, u.length, 10.0 * u.length);
  s->run.unit_system = unit_system;
  s->pile.pile_type = 1;
  s->pile.outer_diameter = 500.0 * u.diameter;
  for (int i = 1; i <= 10; ++i) s->sub.sublayer_soil_type(i) = 1.0;
  return s;
}

// Sand sublayer 6 with qc 10000 kPa and s'v 100 kPa at both ends:
// S = 2200, Dr = 0.60565, 2.1 (Dr - 0.1)^1.7 = 0.65882, and for a closed
// steel pile in compression tau = 100 x 0.65882 x 0.5 x 1.6 x 1.3 = 68.52 kPa.
TEST(SideNgi, SandWorkedValueAndFactors) {
  struct row {
    const char* what;
    int pile_type;
    double di_mm;
    int load_type;
    double factor;  // on 68.52
  };
  const row rows[] = {
      {"closed steel, compression", 1, 0.0, 0, 1.0},
      {"tension", 1, 0.0, 1, 1.0 / 1.3},
      {"open", 1, 100.0, 0, 1.0 / 1.6},
      {"inner diameter at the closed-end threshold", 1, 1.0E-5_sp, 0, 1.0},
      {"timber", 2, 0.0, 0, 1.2},
      {"precast concrete", 3, 0.0, 0, 1.2},
      {"H-pile", 6, 0.0, 0, 1.0},
  };
  for (const int unit_system : {1, 2}) {
    for (const row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + " unit_system " + std::to_string(unit_system));
      const unit_scale u = scale_of(unit_system);
      auto s = ngi_pile(unit_system);
      s->pile.pile_type = r.pile_type;
      s->pile.end_inner_diameter = r.di_mm == 1.0E-5_sp ? r.di_mm : r.di_mm * u.diameter;
      s->run.load_type = r.load_type;
      s->run.tension_factor = 0.5;  // not read: the loading factor is the tension form
      s->sub.sublayer_qc(6) = 10000.0 * u.qc;
      set_stress(*s, 6, 100.0 * u.stress, 100.0 * u.stress);
      compute_side_ngi(*s);
      for (const pair_end e : {pair_top, pair_bottom}) {
        const double kpa = s->pairs.unit_friction_pair(e, 6) / u.stress;
        EXPECT_NEAR(kpa, 68.52 * r.factor, 5.0E-3 * r.factor);
        EXPECT_EQ(s->methods.method_friction_pairs(e, 6, code::ngi),
                  s->pairs.unit_friction_pair(e, 6));
      }
      for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(s->nodes.node_unit_friction_used(k), s->nodes.node_unit_friction(k));
      }
      EXPECT_EQ(s->methods.method_side_resistance(11, flag::ngi),
                s->nodes.node_side_resistance(11));
      EXPECT_GT(s->nodes.node_side_resistance(11), 0.0);
    }
  }
}

// Cone resistance of sand sublayer i: its own value, the CPT table at
// (i - 1) x length_increment (also for sublayers below the last node), or
// 2.8 pa N with an empty table (ksf, not divided by 1000, in English); a
// negative point count keeps the own value. Each case gives the friction of
// the same sublayer with the expected qc as its own value.
TEST(SideNgi, ConeResistanceSources) {
  struct row {
    const char* what;
    int unit_system;
    int sublayer;
    int points;
    double own_qc;       // as stored, psf / kPa
    double expected_qc;  // as stored, psf / kPa
  };
  // Table (depths along the pile): 0 -> 4000, 20 -> 24000 (psf or kPa per
  // unit length); length_increment 2, depth_increment 1.8.
  const row rows[] = {
      {"own value, SI", 2, 3, 2, 15000.0, 15000.0},
      {"own value, English", 1, 3, 2, 15000.0, 15000.0},
      {"table at 4, not at the top 3.6, SI", 2, 3, 2, 0.0, 8000.0},
      {"table, English", 1, 3, 2, 0.0, 8000.0},
      {"table below the last node", 2, 9, 2, 0.0, 20000.0},
      {"blow count, SI", 2, 3, 0, 0.0, 30.0 * 2.8_sp * 100.0},
      {"blow count, English ksf", 1, 3, 0, 0.0, 30.0 * 2.8_sp * pa_ksf_single * 1000.0},
      {"negative point count keeps the own value, not 2.8 pa N", 2, 3, -1, 0.5E-5, 0.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto make = [&](double own_qc) {
      auto s = side_test_grid(10, 1.8, 10.0);  // 6 nodes along the pile
      s->run.unit_system = r.unit_system;
      s->pile.length_increment = 2.0;
      s->pile.pile_type = 1;
      for (int i = 1; i <= 10; ++i) {
        s->sub.sublayer_soil_type(i) = 1.0;
        s->sub.sublayer_blow_count(i) = 30.0;
        set_stress(*s, i, 1.8 * (i - 1), 1.8 * i);
      }
      s->cpt.cpt_point_count = r.points;
      s->cpt.cpt_depth(1) = 0.0;
      s->cpt.cpt_qc(1) = 4000.0;
      s->cpt.cpt_depth(2) = 20.0;
      s->cpt.cpt_qc(2) = 24000.0;
      s->sub.sublayer_qc(r.sublayer) = own_qc;
      compute_side_ngi(*s);
      return s;
    };
    auto s = make(r.own_qc);
    auto reference = make(r.expected_qc);
    for (const pair_end e : {pair_top, pair_bottom}) {
      const double expected = reference->pairs.unit_friction_pair(e, r.sublayer);
      EXPECT_NEAR(s->pairs.unit_friction_pair(e, r.sublayer), expected, 1.0E-12 * expected);
    }
  }
}

// SI only: where S = 22 sqrt(pa s'v) exceeds qc, qc is raised to 1.01 S, and
// the raised value serves the top end too. English keeps qc.
TEST(SideNgi, SiRaisesTheConeResistanceForBothEnds) {
  for (const int unit_system : {1, 2}) {
    SCOPED_TRACE("unit_system " + std::to_string(unit_system));
    const unit_scale u = scale_of(unit_system);
    auto s = ngi_pile(unit_system);
    s->sub.sublayer_qc(6) = 1000.0 * u.qc;
    set_stress(*s, 6, 25.0 * u.stress, 100.0 * u.stress);
    compute_side_ngi(*s);
    // Top S = 1100 kPa: Dr = 0.4 ln(2222 / 1100) in SI, the floor 0.20001 in English.
    const double dr = unit_system == 2 ? 0.4 * std::log(1.01 * 2200.0 / 1100.0) : 0.20001;
    const double top =
        2.1 * 100.0 * std::pow(dr - 0.1, 1.7) * std::pow(0.25, 0.25) * 0.5 * 1.6 * 1.3;
    const double bottom = 2.1 * 100.0 * std::pow(0.10001, 1.7) * 0.5 * 1.6 * 1.3;
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 6) / u.stress, top, 1.0E-5 * top);
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 6) / u.stress, bottom, 1.0E-5 * bottom);
  }
}

// The first sand sublayer has no friction at its top (zero stress); English
// runs then raise that top stress to 1.0E-8, SI runs leave it. A cone
// resistance of 0 gives the floor Dr = 0.20001.
TEST(SideNgi, SandAtTheGroundSurface) {
  for (const int unit_system : {1, 2}) {
    SCOPED_TRACE("unit_system " + std::to_string(unit_system));
    const unit_scale u = scale_of(unit_system);
    auto s = ngi_pile(unit_system);
    s->cpt.cpt_point_count = 1;
    s->cpt.cpt_depth(1) = 0.0;
    s->cpt.cpt_qc(1) = 0.0;
    set_stress(*s, 1, 0.0, 18.0 * u.stress);
    compute_side_ngi(*s);
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 1), 0.0);
    EXPECT_EQ(s->pairs.effective_stress_pair(pair_top, 1), unit_system == 1 ? 1.0E-8_sp : 0.0);
    // z / L = 0 for the first sublayer; sublayer 2 at z / L 0.1 with qc 0
    set_stress(*s, 2, 18.0 * u.stress, 36.0 * u.stress);
    compute_side_ngi(*s);
    const double expected =
        2.1 * 100.0 * std::pow(0.10001, 1.7) * std::pow(0.36, 0.25) * 0.1 * 1.6 * 1.3;
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 2) / u.stress, expected,
                1.0E-5 * expected);
  }
}

// Cohesive sublayer 6 (clay, or silt), s'v 100 kPa at its bottom, SI:
// one value for both ends, and the plug pair with the remolded strength.
TEST(SideNgi, CohesiveRangesOfPsi) {
  struct row {
    const char* what;
    double type;
    double su;
    double pi;
    double friction;
    double plug;  // with su_r = su / 5
    double tolerance;
  };
  const double a_nc_30 = 0.32 * std::pow(20.0, 0.3);            // 0.78607
  const double floor_30 = 0.06 * 100.0 * std::pow(18.0, 0.33);  // 15.57
  const double tiny = std::pow(9.5367431640625E-7, 0.3);        // (10.000001 - 10)^0.3
  const row rows[] = {
      {"psi 0.5, PI 30", 2.0, 50.0, 30.0, 36.46, floor_30, 5.0E-3},
      {"silt takes the cohesive rule", 3.0, 50.0, 30.0, 36.46, floor_30, 5.0E-3},
      {"psi 0.2, PI 30: from s'v and PI only", 2.0, 20.0, 30.0, 19.65, 19.65, 5.0E-3},
      {"psi 0.2, PI 10 taken as 10.000001", 2.0, 20.0, 10.0, 8.0 * tiny, 8.0 * tiny, 1.0E-5},
      {"psi 2", 2.0, 200.0, 30.0, 81.23, 81.23 / 5.0, 5.0E-3},
      {"psi 1: the middle rule, alpha 0.5", 2.0, 100.0, 30.0, 50.0, floor_30, 1.0E-5},
      {"psi 0.25: the middle rule, alpha a_nc", 2.0, 25.0, 30.0, 25.0 * a_nc_30, floor_30, 1.0E-4},
      {"zero strength: the rule below 0.25", 2.0, 0.0, 30.0, 19.65, 19.65, 5.0E-3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = ngi_pile(2);
    s->sub.sublayer_soil_type(6) = r.type;
    s->sub.sublayer_su(6) = r.su;
    s->sub.sublayer_su_remolded(6) = r.su / 5.0;
    s->sub.sublayer_pi(6) = r.pi;
    set_stress(*s, 6, 40.0, 100.0);
    compute_side_ngi(*s);
    for (const pair_end e : {pair_top, pair_bottom}) {
      EXPECT_NEAR(s->pairs.unit_friction_pair(e, 6), r.friction, r.tolerance);
      EXPECT_NEAR(s->methods.method_friction_pairs(e, 6, code::ngi), r.plug, r.tolerance);
    }
  }
}

// The English tip factor 0.8 + 0.2 sqrt(psi) of open piles applies in every
// range where su enters, to the plug pair as well; SI has none.
TEST(SideNgi, CohesiveTipFactorOfOpenPiles) {
  struct row {
    int unit_system;
    double di_mm;
    double factor;
  };
  const row rows[] = {
      {1, 100.0, 0.8 + 0.2 * std::sqrt(2.0)},
      {1, 0.0, 1.0},
      {2, 100.0, 1.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("unit_system " + std::to_string(r.unit_system) + " Di " + std::to_string(r.di_mm));
    const unit_scale u = scale_of(r.unit_system);
    auto s = ngi_pile(r.unit_system);
    s->pile.end_inner_diameter = r.di_mm * u.diameter;
    s->sub.sublayer_soil_type(6) = 2.0;
    s->sub.sublayer_su(6) = 200.0 * u.stress;  // psi 2
    s->sub.sublayer_su_remolded(6) = 40.0 * u.stress;
    set_stress(*s, 6, 40.0 * u.stress, 100.0 * u.stress);
    compute_side_ngi(*s);
    const double alpha = 0.5 * std::pow(2.0, -0.3);
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 6) / u.stress, r.factor * 200.0 * alpha,
                1.0E-4);
    EXPECT_NEAR(s->methods.method_friction_pairs(pair_bottom, 6, code::ngi) / u.stress,
                r.factor * 40.0 * alpha, 1.0E-4);
  }
}

// A cohesive sublayer at zero stress: the bottom stress is raised to
// 1.0E-10 and written back; psi is then large and the friction finite.
TEST(SideNgi, CohesiveZeroStressIsFlooredAndWrittenBack) {
  auto s = ngi_pile(2);
  s->sub.sublayer_soil_type(1) = 2.0;
  s->sub.sublayer_su(1) = 10.0;
  s->sub.sublayer_su_remolded(1) = 5.0;
  set_stress(*s, 1, 0.0, 0.0);
  compute_side_ngi(*s);
  EXPECT_EQ(s->pairs.effective_stress_pair(pair_bottom, 1), 1.0E-10_sp);
  EXPECT_EQ(s->pairs.effective_stress_pair(pair_top, 1), 0.0);
  const double psi = 10.0 / 1.0E-10_sp;
  EXPECT_NEAR(s->pairs.unit_friction_pair(pair_top, 1), 10.0 * 0.5 * std::pow(psi, -0.3), 1.0E-9);
}

}  // namespace
}  // namespace korvu
