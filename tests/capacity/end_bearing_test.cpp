#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/capacity/capacity.h"
#include "engine/capacity/charts.h"
#include "engine/capacity/cpt_lookup.h"
#include "engine/model/sp.h"
#include "tip_test_grid.h"

namespace korvu {
namespace {

using tip_testing::no_limit;
using tip_testing::set_stresses;
using tip_testing::tip_test_grid;

double top_of(const engine_state& s, int i) { return s.pairs.unit_bearing_pair(pair_top, i); }
double bottom_of(const engine_state& s, int i) { return s.pairs.unit_bearing_pair(pair_bottom, i); }

TEST(UnitEndBearing, ZeroNqOfSandIsReplacedByTheApiChartAndKept) {
  auto s = tip_test_grid(3, 1.0, 2.0);
  s->sub.sublayer_friction_angle(1) = 32.5;  // sand: Nq(27.5) = 30
  s->sub.sublayer_soil_type(2) = 3.0;        // silt takes the sand rule
  s->sub.sublayer_friction_angle(2) = 40.0;  // Nq(35) = 50
  s->sub.sublayer_soil_type(3) = 2.0;        // clay keeps its 0
  s->sub.sublayer_friction_angle(3) = 32.5;
  s->sub.sublayer_nq(1) = 0.0;
  for (const int method : {4, 9, 1}) {  // whatever the method
    SCOPED_TRACE(method);
    s->sub.sublayer_nq(1) = 0.0;
    s->sub.sublayer_nq(2) = 0.0;
    s->run.method_code = method;
    compute_unit_end_bearing(*s);
    EXPECT_DOUBLE_EQ(s->sub.sublayer_nq(1), 30.0);
    EXPECT_DOUBLE_EQ(s->sub.sublayer_nq(2), 50.0);
    EXPECT_EQ(s->sub.sublayer_nq(3), 0.0);
  }
  s->sub.sublayer_nq(1) = 17.0;  // a given Nq stays
  compute_unit_end_bearing(*s);
  EXPECT_EQ(s->sub.sublayer_nq(1), 17.0);
}

TEST(UnitEndBearing, ApiAndLambdaLimitByNqOrBySoilRow) {
  struct Case {
    int unit_system;
    int method;
    double nq;
    double q_max;
    double expected;  // at a stress high enough for the limit to bind
  };
  for (const Case c : {
           Case{1, 4, 30.0, no_limit, 150.0},
           Case{1, 3, 30.0, no_limit, 150.0},  // Revised Lambda alike
           Case{1, 4, 16.0, no_limit, 80.0},
           Case{2, 4, 16.0, no_limit, 3850.0},
           Case{1, 4, 60.0, no_limit, 250.0},
           Case{2, 4, 60.0, no_limit, 12000.0},
           Case{1, 4, 5.0, no_limit, 40.0},
           Case{2, 4, 5.0, no_limit, 1900.0},
           Case{1, 4, 60.0, 30.0, 30.0},  // the soil row's limit whatever Nq
           Case{2, 3, 8.0, 20000.0, 20000.0},
       }) {
    SCOPED_TRACE(::testing::Message() << "units " << c.unit_system << " method " << c.method
                                      << " Nq " << c.nq << " q_max " << c.q_max);
    auto s = tip_test_grid(1, 1.0, 1.0, c.unit_system);
    s->sub.sublayer_nq(1) = c.nq;
    s->sub.sublayer_max_bearing(1) = c.q_max;
    set_stresses(*s, 1, 0.5, 1.0E6);
    s->run.method_code = c.method;
    compute_unit_end_bearing(*s);
    EXPECT_DOUBLE_EQ(top_of(*s, 1), c.nq * 0.5);
    EXPECT_NEAR(bottom_of(*s, 1), c.expected, 1.0E-9);
  }
}

TEST(UnitEndBearing, FhwaFactorStressLimitAndChartLimit) {
  struct Case {
    int unit_system;
    double phi;
    double q_max;
    double stress;
    double expected;
  };
  // D = 12 in (304.8 mm), L = 60 ft (18.288 m): L / D = 60, the ratio-45 curve alone.
  const double stress_limit = 150.0_sp / 47.88_sp;
  for (const Case c : {
           Case{1, 30.0, no_limit, 0.5, 0.49_sp * 30.0_sp * 0.5},            // 7.35
           Case{1, 30.0, no_limit, 2.0, 2.0_sp * 6.66_sp},                   // chart limit 13.32
           Case{1, 30.0, 10.0, 2.0, 10.0},                                   // the row's limit
           Case{1, 40.0, no_limit, 1.0, 0.75_sp * 160.0_sp},                 // F = 120
           Case{1, 40.0, no_limit, 5.0, 0.75_sp * 160.0_sp * stress_limit},  // 375.94
           Case{1, 40.0, no_limit, stress_limit, 0.75_sp * 160.0_sp * stress_limit},
           Case{2, 30.0, no_limit, 10.0, 0.49_sp * 30.0_sp * 10.0},
           Case{2, 30.0, no_limit, 100.0, 2.0_sp * 6.66_sp * 47.88_sp},  // 637.76
           Case{2, 40.0, no_limit, 400.0, 0.75_sp * 160.0_sp * 150.0_sp},
       }) {
    SCOPED_TRACE(::testing::Message()
                 << "units " << c.unit_system << " phi " << c.phi << " stress " << c.stress);
    auto s = tip_test_grid(1, 1.0, c.unit_system == 1 ? 60.0 : 18.288, c.unit_system);
    s->pile.outer_diameter = c.unit_system == 1 ? 12.0 : 304.8;
    s->sub.sublayer_friction_angle(1) = c.phi;
    s->sub.sublayer_nq(1) = 20.0;
    s->sub.sublayer_max_bearing(1) = c.q_max;
    set_stresses(*s, 1, c.stress, c.stress);
    s->run.method_code = 1;
    compute_unit_end_bearing(*s);
    EXPECT_NEAR(top_of(*s, 1), c.expected, 1.0E-9 * c.expected);
    EXPECT_EQ(bottom_of(*s, 1), top_of(*s, 1));
  }
}

TEST(UnitEndBearing, FhwaRatioBlendsTheToeCoefficientCurves) {
  // L / D = 25 halfway between the ratio-20 and ratio-30 curves: alpha 0.55 at phi 30.
  auto s = tip_test_grid(1, 1.0, 25.0);
  s->sub.sublayer_friction_angle(1) = 30.0;
  set_stresses(*s, 1, 0.1, 0.2);
  s->run.method_code = 1;
  compute_unit_end_bearing(*s);
  EXPECT_NEAR(top_of(*s, 1), 0.55 * 30.0 * 0.1, 1.0E-6);
  EXPECT_NEAR(bottom_of(*s, 1), 0.55 * 30.0 * 0.2, 1.0E-6);
}

// The chart values of the FHWA, USACE and API RP 2A rules are kept per
// sublayer with their arguments: calls on one state that change the friction
// angle, the ratio L / D, Nq or the unit system in turn give the end bearing
// of a fresh state.
TEST(UnitEndBearing, KeptChartValuesFollowTheirArguments) {
  struct inputs {
    int method;
    int unit_system;
    double phi;
    double pile_length;
    double nq;
  };
  const inputs rows[] = {
      {1, 1, 30.0, 25.0, 20.0}, {1, 1, 30.0, 25.0, 20.0}, {1, 1, 34.0, 25.0, 20.0},
      {1, 1, 34.0, 40.0, 20.0}, {2, 1, 34.0, 40.0, 20.0}, {2, 1, 38.0, 40.0, 20.0},
      {4, 1, 38.0, 40.0, 20.0}, {4, 1, 38.0, 40.0, 40.0}, {4, 2, 38.0, 40.0, 40.0},
      {3, 1, 38.0, 40.0, 40.0},
  };
  const auto set = [](engine_state& s, const inputs& r) {
    s.run.method_code = r.method;
    s.run.unit_system = r.unit_system;
    s.pile.pile_length = r.pile_length;
    s.sub.sublayer_friction_angle(1) = r.phi;
    s.sub.sublayer_nq(1) = r.nq;
    set_stresses(s, 1, 1.0, 1.0E6);  // the API limit binds at the bottom
  };
  auto kept = tip_test_grid(1, 1.0, 1.0);
  for (const inputs& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "method " << r.method << " units " << r.unit_system << " phi " << r.phi << " L "
                 << r.pile_length << " Nq " << r.nq);
    auto fresh = tip_test_grid(1, 1.0, 1.0);
    set(*fresh, r);
    set(*kept, r);
    compute_unit_end_bearing(*fresh);
    compute_unit_end_bearing(*kept);
    EXPECT_EQ(top_of(*kept, 1), top_of(*fresh, 1));
    EXPECT_EQ(bottom_of(*kept, 1), bottom_of(*fresh, 1));
  }
}

// USACE, phi 30, D = 12 in: d10 = 11 ft. The limited stress is held at 1.0 ksf
// from 10 ft down, the effective stress grows by 0.1 ksf per foot.
std::unique_ptr<engine_state> usace_profile(double phi) {
  auto s = tip_test_grid(20, 1.0, 15.0);
  for (int i = 1; i <= 20; ++i) {
    s->sub.sublayer_friction_angle(i) = phi;
    s->sub.sublayer_nq(i) = 10.0;
    set_stresses(*s, i, 0.1 * (i - 1), 0.1 * i);
    s->pairs.limited_stress_pair(pair_bottom, i) = std::min(1.0, 0.1 * i);
  }
  s->run.method_code = 2;
  return s;
}

TEST(UnitEndBearing, UsaceHoldsTheStressBelowTheCriticalDepth) {
  auto s = usace_profile(30.0);  // Nq_u(30) = 23
  compute_unit_end_bearing(*s);
  // Tops at 11 ft and above: their own stresses.
  EXPECT_DOUBLE_EQ(top_of(*s, 12), 23.0 * s->pairs.effective_stress_pair(pair_top, 12));
  EXPECT_DOUBLE_EQ(bottom_of(*s, 12), 23.0 * s->pairs.effective_stress_pair(pair_bottom, 12));
  // The first top below 11 ft fixes s_c at its bottom limited stress, 1.0 ksf.
  for (const int i : {13, 14, 20}) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(top_of(*s, i), 23.0);
    EXPECT_DOUBLE_EQ(bottom_of(*s, i), 23.0);
  }
}

TEST(UnitEndBearing, UsaceStoresCarryOverClayAndByFrictionAngle) {
  // A clay sublayer leaves the store alone; the sand below still uses it.
  auto s = usace_profile(30.0);
  s->sub.sublayer_soil_type(15) = 2.0;
  s->sub.sublayer_su(15) = 1.0;
  s->pairs.limited_stress_pair(pair_bottom, 16) = 0.5;  // not taken: s_c is set already
  compute_unit_end_bearing(*s);
  EXPECT_DOUBLE_EQ(top_of(*s, 15), 9.0);
  EXPECT_DOUBLE_EQ(top_of(*s, 16), 23.0);

  // phi 38 with D = 12 in: d15 = 16 ft, d20 = 21 ft. Between them the store of
  // 33 < phi <= 36 is still 0, so the sublayers keep their own stresses.
  auto dense = usace_profile(38.0);  // Nq_u(38) = 68
  compute_unit_end_bearing(*dense);
  EXPECT_DOUBLE_EQ(bottom_of(*dense, 20), 68.0 * 2.0);

  // A sublayer with 33 < phi <= 36 below d15 sets s_15; the phi-38 sublayers below take it.
  auto mixed = usace_profile(38.0);
  mixed->sub.sublayer_friction_angle(18) = 34.0;  // top 17 ft > d15
  compute_unit_end_bearing(*mixed);
  EXPECT_DOUBLE_EQ(top_of(*mixed, 18), usace_bearing_factor_nq(34.0) * 1.0);
  EXPECT_DOUBLE_EQ(top_of(*mixed, 19), 68.0 * 1.0);
  EXPECT_DOUBLE_EQ(bottom_of(*mixed, 20), 68.0 * 1.0);
}

TEST(UnitEndBearing, UsaceCriticalDepthGivenOrFoundOverridesTheDiameters) {
  auto s = usace_profile(30.0);
  s->run.critical_depth_option = 2;
  s->run.critical_depth = 15.0;
  compute_unit_end_bearing(*s);
  EXPECT_DOUBLE_EQ(bottom_of(*s, 16), 23.0 * 1.6);  // top 15 ft: not below 15 ft
  EXPECT_DOUBLE_EQ(top_of(*s, 17), 23.0);           // top 16 ft: held
}

TEST(UnitEndBearing, UsaceCriticalDepthSearchedButNotFoundHoldsNothing) {
  // Option 1 whose search found no depth leaves critical_depth at 0: the sand
  // keeps its own stresses at every depth instead of being held at the stress
  // of the second sublayer. A depth that was found still holds (12 ft here).
  struct Case {
    double critical_depth;
    double expected_bottom_20;
  };
  for (const Case c : {Case{0.0, 23.0 * 2.0}, Case{12.0, 23.0 * 1.0}}) {
    SCOPED_TRACE(c.critical_depth);
    auto s = usace_profile(30.0);
    s->run.critical_depth_option = 1;
    s->run.critical_depth = c.critical_depth;
    compute_unit_end_bearing(*s);
    EXPECT_DOUBLE_EQ(top_of(*s, 3), 23.0 * 0.2);
    EXPECT_DOUBLE_EQ(bottom_of(*s, 20), c.expected_bottom_20);
  }
}

TEST(UnitEndBearing, UsaceCriticalDepthsInMetresInSi) {
  // D = 300 mm, phi 30: d10 = 10 * 0.3 + 1.0 = 4 m; sublayers of 1 m.
  auto s = tip_test_grid(8, 1.0, 6.0, 2);
  for (int i = 1; i <= 8; ++i) {
    s->sub.sublayer_friction_angle(i) = 30.0;
    set_stresses(*s, i, 10.0 * (i - 1), 10.0 * i);
    s->pairs.limited_stress_pair(pair_bottom, i) = std::min(45.0, 10.0 * i);
  }
  s->run.method_code = 2;
  compute_unit_end_bearing(*s);
  EXPECT_DOUBLE_EQ(bottom_of(*s, 5), 23.0 * 50.0);  // top at 4 m: its own stress
  EXPECT_DOUBLE_EQ(top_of(*s, 6), 23.0 * 45.0);     // top at 5 m fixes s_c
  EXPECT_DOUBLE_EQ(bottom_of(*s, 8), 23.0 * 45.0);
}

TEST(UnitEndBearing, UsaceLimitBySoilRowOnlyAboveOneThousandth) {
  struct Case {
    double q_max;
    double expected;
  };
  for (const Case c : {Case{3.0, 3.0}, Case{0.0005, 23.0 * 0.2}, Case{no_limit, 23.0 * 0.2}}) {
    SCOPED_TRACE(c.q_max);
    auto s = usace_profile(30.0);
    s->sub.sublayer_max_bearing(2) = c.q_max;
    compute_unit_end_bearing(*s);
    EXPECT_DOUBLE_EQ(bottom_of(*s, 2), c.expected);
  }
}

// One sand sublayer in SI with a cone resistance of its own, kPa.
std::unique_ptr<engine_state> cpt_sand(int method, double qc, double d, double di) {
  auto s = tip_test_grid(1, 1.0, 1.0, 2);
  s->pile.outer_diameter = d;
  s->pile.end_inner_diameter = di;
  s->sub.sublayer_qc(1) = qc;
  s->sub.sublayer_friction_angle(1) = 35.0;
  set_stresses(*s, 1, 100.0, 100.0);
  s->run.method_code = method;
  return s;
}

TEST(UnitEndBearing, NgiFromRelativeDensity) {
  auto closed = cpt_sand(5, 10000.0, 500.0, 0.0);
  compute_unit_end_bearing(*closed);
  EXPECT_NEAR(top_of(*closed, 1), 5853.03, 0.005);
  auto open = cpt_sand(5, 10000.0, 500.0, 450.0);
  compute_unit_end_bearing(*open);
  EXPECT_NEAR(top_of(*open, 1), 3332.64, 0.005);

  // Each end with its own stress; at the ground surface the bearing is 0.
  auto surface = cpt_sand(5, 10000.0, 500.0, 0.0);
  set_stresses(*surface, 1, 0.0, 100.0);
  compute_unit_end_bearing(*surface);
  EXPECT_EQ(top_of(*surface, 1), 0.0);
  EXPECT_NEAR(bottom_of(*surface, 1), 5853.03, 0.005);
}

// 3 Dr^2 is 3 times the square: the product in the other grouping differs in
// the last bit at this stress.
TEST(UnitEndBearing, NgiOpenPileSquaresTheRelativeDensityFirst) {
  auto open = cpt_sand(5, 10000.0, 500.0, 450.0);
  set_stresses(*open, 1, 50.0, 50.0);
  compute_unit_end_bearing(*open);
  const double dr = 0.4_sp * std::log(10000.0 / (22.0_sp * std::sqrt(100.0_sp * 50.0)));
  EXPECT_EQ(top_of(*open, 1), 0.7_sp * 10000.0 / (1.0_sp + 3.0_sp * (dr * dr)));
}

TEST(UnitEndBearing, NgiWithoutConeResistanceBearsNothing) {
  // No qc, no CPT table, no blow count: qc = 0, also where the stress is 0.
  auto s = cpt_sand(5, 0.0, 500.0, 0.0);
  set_stresses(*s, 1, 0.0, 10.0);
  compute_unit_end_bearing(*s);
  EXPECT_EQ(top_of(*s, 1), 0.0);
  EXPECT_EQ(bottom_of(*s, 1), 0.0);
}

TEST(UnitEndBearing, CptSandRulesAsFractionsOfConeResistance) {
  struct Case {
    const char* name;
    int method;
    double d;
    double di;
    int plug_option;
    double factor;  // q / qc
    double tolerance;
  };
  for (const Case c : {
           Case{"ICP closed 500", 6, 500.0, 0.0, 0, 0.42867, 5.0E-6},
           Case{"ICP closed 1000", 6, 1000.0, 0.0, 0, 0.3, 1.0E-7},   // 0.27815 raised
           Case{"ICP open 1000", 6, 1000.0, 950.0, 0, 0.15, 1.0E-7},  // 0.13908 raised
           Case{"ICP open 500", 6, 500.0, 450.0, 0, 0.5 - 0.25 * std::log10(500.0 / 36.0), 1.0E-7},
           Case{"ICP open unplugged", 6, 500.0, 450.0, 2, 1.0, 0.0},
           Case{"ICP closed unplugged", 6, 500.0, 0.0, 2, 0.42867, 5.0E-6},
           Case{"Fugro", 7, 914.0, 864.0, 0, 0.485480, 5.0E-7},
           Case{"UWA open", 8, 914.0, 864.0, 0, 0.23989, 5.0E-6},
           Case{"UWA plugged", 8, 914.0, 864.0, 1, 0.3, 1.0E-7},
           Case{"UWA closed", 8, 914.0, 0.0, 0, 0.6, 1.0E-7},
       }) {
    SCOPED_TRACE(c.name);
    auto s = cpt_sand(c.method, 10000.0, c.d, c.di);
    s->run.plug_option = c.plug_option;
    compute_unit_end_bearing(*s);
    EXPECT_NEAR(top_of(*s, 1) / 10000.0, c.factor, c.tolerance);
    EXPECT_EQ(bottom_of(*s, 1), top_of(*s, 1));
  }
}

TEST(UnitEndBearing, CptSandRulesInEnglishUnits) {
  // The same pile in inches with qc in psf gives the same factor on qc in ksf.
  auto icp = tip_test_grid(1, 1.0, 1.0, 1);
  icp->pile.outer_diameter = 500.0 / 25.4;
  icp->sub.sublayer_qc(1) = 200000.0;  // 200 ksf
  icp->run.method_code = 6;
  compute_unit_end_bearing(*icp);
  EXPECT_NEAR(top_of(*icp, 1) / 200.0, 0.42867, 5.0E-6);

  auto fugro = tip_test_grid(1, 1.0, 1.0, 1);
  fugro->pile.outer_diameter = 36.0;
  fugro->pile.end_inner_diameter = 34.0;
  fugro->sub.sublayer_qc(1) = 200000.0;
  fugro->run.method_code = 7;
  compute_unit_end_bearing(*fugro);
  const double ar = 1.0 - (34.0 / 36.0) * (34.0 / 36.0);
  EXPECT_NEAR(top_of(*fugro, 1),
              8.5_sp * 2.1168_sp * std::sqrt(200.0 / 2.1168_sp) * std::pow(ar, 0.25), 1.0E-5);
}

TEST(UnitEndBearing, CptSandRulesLimitedBySoilRowAboveOneThousandth) {
  for (const int method : {5, 6, 7, 8}) {
    SCOPED_TRACE(method);
    auto limited = cpt_sand(method, 10000.0, 500.0, 0.0);
    limited->sub.sublayer_max_bearing(1) = 1000.0;
    compute_unit_end_bearing(*limited);
    EXPECT_EQ(top_of(*limited, 1), 1000.0);
    EXPECT_EQ(bottom_of(*limited, 1), 1000.0);
    auto tiny = cpt_sand(method, 10000.0, 500.0, 0.0);
    tiny->sub.sublayer_max_bearing(1) = 0.0005;
    compute_unit_end_bearing(*tiny);
    EXPECT_GT(top_of(*tiny, 1), 1000.0);
  }
}

TEST(UnitEndBearing, ClayTakesNineSuOrTheCptClayRule) {
  struct Case {
    const char* name;
    int method;
    double di;
    int plug_option;
    int drained;
    double expected;  // kPa, with qc 2000 and su 40
  };
  for (const Case c : {
           Case{"ICP closed undrained", 6, 0.0, 0, 0, 1600.0},
           Case{"ICP closed drained", 6, 0.0, 0, 1, 2600.0},
           Case{"ICP closed unplugged", 6, 0.0, 2, 0, 1600.0},
           Case{"ICP closed plugged", 6, 0.0, 1, 0, 800.0},
           Case{"ICP open plugged drained", 6, 450.0, 1, 1, 1300.0},
           Case{"ICP open unplugged", 6, 450.0, 2, 0, 2000.0},
           Case{"ICP open unplugged drained", 6, 450.0, 2, 1, 3200.0},
           Case{"ICP open computed", 6, 450.0, 0, 0, 360.0},
           Case{"ICP open computed drained", 6, 450.0, 0, 1, 360.0},
           Case{"ICP closed other drainage", 6, 0.0, 0, 3, 360.0},
           Case{"Fugro closed", 7, 0.0, 0, 0, 1600.0},
           Case{"UWA open unplugged", 8, 450.0, 2, 1, 3200.0},
           Case{"NGI keeps 9 su", 5, 0.0, 0, 0, 360.0},
           Case{"API", 4, 0.0, 0, 0, 360.0},
           Case{"FHWA", 1, 0.0, 0, 0, 360.0},
           Case{"user method", 9, 0.0, 0, 0, 360.0},
       }) {
    SCOPED_TRACE(c.name);
    auto s = cpt_sand(c.method, 2000.0, 500.0, c.di);
    s->sub.sublayer_soil_type(1) = 2.0;
    s->sub.sublayer_su(1) = 40.0;
    s->run.plug_option = c.plug_option;
    s->run.clay_drained = c.drained;
    compute_unit_end_bearing(*s);
    EXPECT_NEAR(top_of(*s, 1), c.expected, 1.0E-3);
    EXPECT_EQ(bottom_of(*s, 1), top_of(*s, 1));
  }
}

TEST(UnitEndBearing, ClayLimitedBySoilRowUnderEveryCode) {
  for (int method = 1; method <= 9; ++method) {
    SCOPED_TRACE(method);
    auto s = cpt_sand(method, 2000.0, 500.0, 0.0);
    s->sub.sublayer_soil_type(1) = 2.0;
    s->sub.sublayer_su(1) = 40.0;
    s->sub.sublayer_max_bearing(1) = 5.0;
    compute_unit_end_bearing(*s);
    EXPECT_EQ(top_of(*s, 1), 5.0);
    EXPECT_EQ(bottom_of(*s, 1), 5.0);
  }
}

TEST(UnitEndBearing, UserMethodKeepsThePreviousPairOfSand) {
  auto s = tip_test_grid(2, 1.0, 1.0);
  s->sub.sublayer_soil_type(2) = 2.0;
  s->sub.sublayer_su(2) = 1.5;
  for (const int i : {1, 2}) {
    s->pairs.unit_bearing_pair(pair_top, i) = 7.0;
    s->pairs.unit_bearing_pair(pair_bottom, i) = 8.0;
  }
  s->run.method_code = 9;
  compute_unit_end_bearing(*s);
  EXPECT_EQ(top_of(*s, 1), 7.0);
  EXPECT_EQ(bottom_of(*s, 1), 8.0);
  EXPECT_DOUBLE_EQ(top_of(*s, 2), 13.5);
  EXPECT_DOUBLE_EQ(bottom_of(*s, 2), 13.5);
}

TEST(BearingConeResistance, OwnValueThenCptTableThenBlowCount) {
  struct Case {
    const char* name;
    int unit_system;
    double sublayer_qc;
    int cpt_points;
    double expected;
  };
  for (const Case c : {
           Case{"own qc, English", 1, 30000.0, 2, 30.0},
           Case{"own qc, SI", 2, 1500.0, 2, 1500.0},
           Case{"CPT table at the top, English", 1, 0.0, 2, 15.0},
           Case{"CPT table at the top, SI", 2, 0.0, 2, 15000.0},
           Case{"blow count, English", 1, 0.0, 0, 2.8_sp * 2.1168_sp * 10.0},  // 59.2704
           Case{"blow count, SI", 2, 0.0, 0, 2.8_sp * 100.0 * 10.0},           // 2800
           Case{"negative count keeps the sublayer's value", 1, 5.0E-6, -1, 5.0E-9},
       }) {
    SCOPED_TRACE(c.name);
    auto s = tip_test_grid(3, 1.0, 1.0, c.unit_system);
    s->sub.sublayer_qc(3) = c.sublayer_qc;
    s->sub.sublayer_blow_count(3) = 10.0;
    s->cpt.cpt_point_count = c.cpt_points;
    s->cpt.cpt_depth(1) = 0.0;
    s->cpt.cpt_qc(1) = 5000.0;
    s->cpt.cpt_depth(2) = 4.0;
    s->cpt.cpt_qc(2) = 25000.0;  // 15000 at the top of sublayer 3 (2 ft / m)
    EXPECT_NEAR(bearing_cone_resistance(*s, 3), c.expected, 1.0E-9 * c.expected);
  }
  EXPECT_NEAR(2.8_sp * 2.1168_sp * 10.0, 59.2704, 5.0E-5);
}

TEST(UnitEndBearing, ClaySublayerWithoutConeResistanceUsesTheBlowCount) {
  auto s = cpt_sand(6, 0.0, 500.0, 0.0);
  s->sub.sublayer_soil_type(1) = 2.0;
  s->sub.sublayer_blow_count(1) = 10.0;
  compute_unit_end_bearing(*s);
  EXPECT_DOUBLE_EQ(top_of(*s, 1), 0.8_sp * (2.8_sp * 100.0 * 10.0));
}

}  // namespace
}  // namespace korvu
