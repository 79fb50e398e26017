#include "engine/run/sublayers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/capacity/side_common.h"
#include "engine/format/output_stream.h"
#include "engine/run/run_analysis.h"
#include "engine/run/spt_correlation.h"
#include "in_temp_folder.h"
#include "run_test_profile.h"

namespace korvu {
namespace {

using ::testing::HasSubstr;
using testing::profile_state;
using testing::set_layer;
using testing::test_layer;

void prepare_and_build(engine_state& s) {
  ASSERT_TRUE(prepare_sublayer_grid(s));
  build_sublayers_and_stresses(s);
}

// Runs the analysis in a fresh folder on the input data file `pile_dat` and
// the CPT data file `cpt_dat`, and expects it to stop with result code 1 and
// the input error `message` right after the echo, before the plot header or
// anything else of the analysis is written. Returns the report.
std::string run_stopped_after_the_echo(const std::string& pile_dat, const std::string& cpt_dat,
                                       const std::string& message) {
  testing_support::in_temp_folder folder;
  testing_support::write_file(
      "names.dat", "V1\nfront-end\nsession\n0\npile.dat\nreport.out\nplot.dat\ncpt.dat\n");
  testing_support::write_file("cpt.dat", cpt_dat);
  testing_support::write_file("pile.dat", pile_dat);
  auto s = make_fresh_state();
  std::string console;
  s->files.console.capture = &console;
  int result = 0;
  run_analysis(*s, result);
  EXPECT_EQ(result, 1);
  const std::string report = testing_support::read_file("report.out");
  EXPECT_TRUE(report.ends_with(message)) << report;
  EXPECT_NE(report.find("* COMPUTATION RESULT *"), std::string::npos);
  EXPECT_TRUE(console.ends_with(message)) << console;
  EXPECT_EQ(testing_support::read_file("plot.dat"), "");
  return report;
}

// A uniform sand of 120 pcf from 0 to `bottom` ft, a 12 in pile of 10 ft.
std::unique_ptr<engine_state> uniform_sand(double bottom, double length_increment = 1.0) {
  return profile_state(1, length_increment, 10.0, 12.0, {{0.0, bottom, 1.0, 120.0, 30.0, 0.0}});
}

TEST(PrepareSublayerGrid, StopsAbove500Segments) {
  struct row {
    double bottom;
    double length_increment;
    bool runs;
    const char* count;  // as the message shows it
  };
  for (const row& r : std::vector<row>{{100.0, 0.2, true, ""},
                                       {100.2, 0.2, false, " 501"},
                                       // A count too wide for its field widens it.
                                       {12000.0, 1.0, false, "12000"},
                                       {1.0E12, 1.0, false, "1000000000"}}) {
    SCOPED_TRACE(r.bottom);
    auto s = uniform_sand(r.bottom, r.length_increment);
    std::string console;
    std::string report;
    s->files.console.capture = &console;
    s->files.report.capture = &report;
    EXPECT_EQ(prepare_sublayer_grid(*s), r.runs);
    if (r.runs) {
      EXPECT_EQ(report, "");
      EXPECT_DOUBLE_EQ(s->run.depth_increment, 0.2);
    } else {
      EXPECT_EQ(report, "\r\n\r\n YOUR NUMBERS OF SEGMENT " + std::string(r.count) +
                            " IS LARGER THAN\r\n"
                            " DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF \r\n"
                            " SEGMENT OR CONSULT TAVRIK, INC. FOR CHANGING THE DEFAULT VALUE\r\n");
      EXPECT_EQ(console, report);
    }
  }
}

TEST(PrepareSublayerGrid, SnapsSoilDepthsToTheLengthIncrement) {
  struct row {
    std::vector<double> depths;
    std::vector<double> snapped;
  };
  const std::vector<row> rows = {
      {{0.0, 10.3, 10.3, 20.0}, {0.0, 10.3, 10.3, 20.0}},
      {{0.0, 10.0, 10.4, 20.0}, {0.0, 10.0, 10.0, 20.0}},
      {{0.0, 10.0, 10.7, 20.0}, {0.0, 10.0, 11.0, 20.0}},
      {{0.0, 10.0, 9.0, 20.0}, {0.0, 10.0, 10.0, 20.0}},  // above its predecessor
      {{0.0, 0.4, 0.6, 20.0}, {0.0, 0.0, 1.0, 20.0}},     // snapped rows carry on
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.depths));
    auto s = uniform_sand(20.0);
    for (int i = 1; i <= 4; ++i) s->soil.soil_depth(i) = r.depths[i - 1];
    s->soil.soil_row_count = 4;
    ASSERT_TRUE(prepare_sublayer_grid(*s));
    for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(s->soil.soil_depth(i), r.snapped[i - 1]) << i;
    EXPECT_DOUBLE_EQ(s->soil.soil_profile_bottom, 20.0);
  }
}

TEST(PrepareSublayerGrid, ClearsWhatACallMustNotInherit) {
  auto s = uniform_sand(20.0);
  s->methods.ultimate_lambda(500) = 7.0;
  s->methods.ultimate_usace(1) = 7.0;
  s->methods.ultimate_fhwa(1) = 7.0;
  s->methods.method_friction_pairs(pair_bottom, 500, code::uwa) = 7.0;
  ASSERT_TRUE(prepare_sublayer_grid(*s));
  EXPECT_EQ(s->methods.ultimate_lambda(500), 0.0);
  EXPECT_EQ(s->methods.ultimate_usace(1), 0.0);
  EXPECT_EQ(s->methods.ultimate_fhwa(1), 7.0);
  EXPECT_EQ(s->methods.method_friction_pairs(pair_bottom, 500, code::uwa), 0.0);
}

TEST(PrepareSublayerGrid, RejectsAGridThatDoesNotCoverThePile) {
  struct row {
    const char* what;
    double profile_bottom;
    double pile_length;
    double diameter;      // in
    double batter;        // radians
    const char* message;  // nullptr: accepted
    double last_row = 20.0;
  };
  const std::vector<row> rows = {
      {"last sublayer top above the last row", 20.9, 10.0, 12.0, 0.0, nullptr},
      {"last sublayer top on the last row", 21.0, 10.0, 12.0, 0.0,
       "the soil rows must reach the deepest soil profile depth (the last soil row lies at 20 "
       "ft, the deepest soil profile depth at 21 ft)"},
      {"sublayers below the last row", 22.0, 10.0, 12.0, 0.0,
       "the soil rows must reach the deepest soil profile depth (the last soil row lies at 20 "
       "ft, the deepest soil profile depth at 22 ft)"},
      {"tip window just on the grid", 20.0, 17.0, 24.0, 0.0, nullptr},
      {"tip window below the grid", 20.0, 18.0, 24.0, 0.0,
       "the deepest soil profile depth 20 ft does not reach 1.5 pile diameters below the pile "
       "tip: the soil rows and the deepest soil profile depth must reach at least 21 ft"},
      {"vertical pile of the battered one", 20.0, 19.0, 6.0, 0.0, nullptr},
      {"battered pile", 20.0, 19.0, 6.0, 0.8,
       "the soil rows and the deepest soil profile depth must reach at least 21 ft"},
      {"more than 500 nodes", 20.0, 500.0, 12.0, 0.0,
       "the embedded pile length 500 ft needs 501 nodes at the length increment 1 ft, "
       "more than the 500 the analysis holds"},
      {"tip window beyond 500 sublayers", 500.9, 499.0, 10.0, 0.0,
       "the pile needs 501 sublayers of the length increment 1 ft to reach 1.5 pile diameters "
       "below its tip, more than the 500 the analysis holds",
       500.9},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = profile_state(1, 1.0, r.pile_length, r.diameter,
                           {{0.0, r.last_row, 1.0, 120.0, 30.0, 0.0}});
    s->soil.soil_profile_bottom = r.profile_bottom;
    s->pile.batter_angle = r.batter;
    if (r.message == nullptr) {
      EXPECT_TRUE(prepare_sublayer_grid(*s));
      continue;
    }
    try {
      prepare_sublayer_grid(*s);
      ADD_FAILURE() << "accepted";
    } catch (const input_error& e) {
      EXPECT_THAT(e.what(), HasSubstr("input data file pile.dat: "));
      EXPECT_THAT(e.what(), HasSubstr(r.message));
    }
  }
}

// A vertical pile embedded 500 increments needs 501 nodes, one more than the
// analysis holds, while its soil (to 500.5 ft with a 3 in pile) stays within
// 500 segments: the run stops after the echo with the input error, before
// the plot header or anything else of the analysis is written.
TEST(PrepareSublayerGrid, APileOfMoreThan500NodesStopsTheRunAfterTheEcho) {
  const std::string report = run_stopped_after_the_echo(
      "501 nodes\nDESIGNER\nJOB\n"
      "1 50 2 1\n"
      "0 0 3 2 29000000 500 0\n"
      "0 0 0\n"
      "0 1 1 0 4 0 0\n"
      "0 0 0 1 0 0 0 0 0\n"
      "500.5 0\n"
      "0 1 0.8 120 30 0\n"
      "9999000 0 0 15 0 -1 0 0 0 1 1 0 0 0\n"
      "500.5 1 0.8 120 32 0\n"
      "9999000 0 0 15 0 -1 0 0 0 1 1 0 0 0\n"
      "0\n0 1.0\n0 0 0\n0 0\n0 0\n0\n0\n0\n",
      "0 0\n",
      "\r\n     INPUT ERROR: input data file pile.dat: the embedded pile length 500 ft needs 501 "
      "nodes at the length increment 1 ft, more than the 500 the analysis holds\r\n");
  EXPECT_EQ(report.find("YOUR NUMBERS OF SEGMENT"), std::string::npos);
}

TEST(BuildSublayers, InterpolatesTheSoilColumnsAtMidDepth) {
  auto s = profile_state(1, 1.0, 5.0, 12.0,
                         {{0.0, 10.0, 1.0, 120.0, 30.0, 0.0}, {10.0, 20.0, 2.0, 110.0, 0.0, 0.0}});
  s->soil.soil_props(1, soil_earth_pressure_coeff) = 0.0;
  s->soil.soil_props(2, soil_earth_pressure_coeff) = 1.0;
  s->soil.soil_props(1, soil_nq) = 10.0;
  s->soil.soil_props(2, soil_nq) = 20.0;
  set_layer(*s, 1, soil_user_friction, 1000.0);  // psf
  set_layer(*s, 1, soil_user_bearing, 2000.0);
  set_layer(*s, 1, soil_case_or_movement, 2.0);
  s->run.tension_factor = 0.8;
  s->soil.soil_depth(4) = 20.4;
  s->soil.soil_profile_bottom = 21.0;  // the last sublayer reaches below the last row
  prepare_and_build(*s);
  const sublayer_arrays& sub = s->sub;

  EXPECT_EQ(s->run.sublayer_count, 21);
  EXPECT_EQ(s->run.node_count, 6);
  EXPECT_DOUBLE_EQ(sub.sublayer_top(3), 2.0);
  EXPECT_DOUBLE_EQ(sub.sublayer_bottom(3), 3.0);
  EXPECT_NEAR(sub.sublayer_k(1), 0.05, 1e-12);
  EXPECT_NEAR(sub.sublayer_nq(1), 10.5, 1e-12);
  EXPECT_NEAR(sub.sublayer_nq(10), 19.5, 1e-12);
  EXPECT_DOUBLE_EQ(sub.sublayer_user_friction(1), 0.8);  // ksf, with the tension factor
  EXPECT_DOUBLE_EQ(sub.sublayer_user_bearing(1), 1.6);
  EXPECT_DOUBLE_EQ(sub.adhesion_case_input(1), 2.0);
  EXPECT_DOUBLE_EQ(sub.tip_reference_movement(1), 2.0);
  // Sublayer 11 starts on the layer boundary: it takes the clay below.
  EXPECT_EQ(sub.sublayer_soil_type(10), 1.0);
  EXPECT_EQ(sub.sublayer_soil_type(11), 2.0);
  EXPECT_DOUBLE_EQ(sub.sublayer_unit_weight(11), 110.0);
  EXPECT_EQ(sub.sublayer_k(11), static_cast<double>(0.8f));  // K 0 in the clay rows
  EXPECT_EQ(sub.sublayer_user_friction(11), 0.0);
  // Below the last row the line of the last two rows is extended.
  EXPECT_EQ(sub.sublayer_soil_type(21), 2.0);
  EXPECT_DOUBLE_EQ(sub.sublayer_unit_weight(21), 110.0);
}

// The capacity routines interpolate by the sublayer thicknesses and their
// sums: a pass stores those of its own grid over whatever an earlier call
// left (zeros in a fresh process, here 2 ft), and a call with another
// increment replaces the grid of the call before.
TEST(BuildSublayers, StoresTheThicknessesOfItsOwnGrid) {
  struct Case {
    double length_increment;
    int sublayers;
  };
  auto s = uniform_sand(12.0);
  for (int i = 1; i <= 24; ++i) s->sub.sublayer_thickness(i) = 2.0;
  for (const Case c : {Case{1.0, 12}, Case{0.5, 24}, Case{1.0, 12}}) {
    SCOPED_TRACE(c.length_increment);
    s->pile.length_increment = c.length_increment;
    prepare_and_build(*s);
    ASSERT_EQ(s->run.sublayer_count, c.sublayers);
    double sum = 0.0;
    for (int i = 1; i <= c.sublayers; ++i) {
      EXPECT_EQ(s->sub.sublayer_thickness(i), s->sub.sublayer_bottom(i) - s->sub.sublayer_top(i));
      sum = sum + s->sub.sublayer_thickness(i);
      EXPECT_EQ(s->capacity_own.cumulated_thickness(i), sum);
    }
    EXPECT_EQ(find_sublayer_at_depth(*s, 3.7).j, static_cast<int>(3.7 / c.length_increment) + 1);
    EXPECT_TRUE(find_sublayer_at_depth(*s, 12.5).below_last);
  }
}

TEST(BuildSublayers, SiUserValuesIgnoreTheTensionFactor) {
  auto s = profile_state(2, 0.5, 3.0, 300.0, {{0.0, 10.0, 1.0, 18.0, 30.0, 0.0}});
  set_layer(*s, 1, soil_user_friction, 40.0);  // kPa
  set_layer(*s, 1, soil_user_bearing, 900.0);
  s->run.tension_factor = 0.7;
  prepare_and_build(*s);
  EXPECT_EQ(s->run.sublayer_count, 20);
  EXPECT_DOUBLE_EQ(s->sub.sublayer_user_friction(4), 40.0);
  EXPECT_DOUBLE_EQ(s->sub.sublayer_user_bearing(4), 900.0);
  EXPECT_DOUBLE_EQ(s->pairs.effective_stress_pair(pair_bottom, 1), 9.0);  // kPa
}

TEST(BuildSublayers, EffectiveStressesUseTheEffectiveUnitWeights) {
  // Dry sand above a water table at 10 ft, submerged sand (57.6 pcf) below:
  // the unit weights already are effective ones, the water table adds nothing.
  auto s = profile_state(1, 1.0, 5.0, 12.0,
                         {{0.0, 10.0, 1.0, 120.0, 30.0, 0.0}, {10.0, 20.0, 1.0, 57.6, 30.0, 0.0}});
  s->run.water_table_depth = 10.0;
  s->run.critical_depth_option = 2;
  s->run.critical_depth = 100.0;
  prepare_and_build(*s);
  const pair_real& eff = s->pairs.effective_stress_pair;
  EXPECT_EQ(eff(pair_top, 1), 0.0);
  EXPECT_NEAR(eff(pair_bottom, 1), 0.12, 1e-12);  // ksf
  EXPECT_NEAR(eff(pair_top, 2), 0.12, 1e-12);
  EXPECT_NEAR(eff(pair_bottom, 10), 1.2, 1e-12);
  EXPECT_NEAR(eff(pair_bottom, 15), 1.2 + 5 * 0.0576, 1e-12);
  EXPECT_NEAR(s->pairs.limited_stress_pair(pair_bottom, 15), 1.2 + 5 * 0.0576, 1e-12);
  EXPECT_NEAR(s->pairs.limited_stress_pair(pair_top, 15), 1.2 + 4 * 0.0576, 1e-12);
}

TEST(BuildSublayers, EstimatesMissingFrictionAnglesFromTheBottomStress) {
  struct row {
    int unit_system;
    double unit_weight;
    double expected;  // degrees
  };
  // N = 10: 38 - 6 * s / 20, capped at 35 - s * 5 / 40, with s the bottom
  // stress of sublayer 1 in psi: 0.12 ksf = 0.8333 psi, 20 kPa = 2.9007 psi.
  const std::vector<row> rows = {
      {1, 120.0, 35.0 - (120.0 / 144.0) * 5.0 / 40.0},
      {2, 20.0, 35.0 - (20.0 / 6.8948) * 5.0 / 40.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.unit_system);
    auto s = profile_state(r.unit_system, 1.0, 3.0, r.unit_system == 1 ? 12.0 : 300.0,
                           {{0.0, 10.0, 1.0, r.unit_weight, 0.0, 10.0}});
    prepare_and_build(*s);
    EXPECT_NEAR(s->sub.sublayer_friction_angle(1), r.expected, 1e-5);
  }
}

TEST(BuildSublayers, SptWithoutChartValueKeepsTheLastEstimateOrTakesTheCap) {
  // Layer 2 (N = 5 under more than 40 psi) lies where the chart gives no
  // value: it keeps the estimate of layer 1 (N = 1 at 0.83 psi: 16.6 degrees)
  // or, without an earlier estimate, takes the cap C40(5) = 27.5 degrees.
  const test_layer light{0.0, 1.0, 1.0, 120.0, 0.0, 1.0};
  const test_layer heavy{1.0, 10.0, 1.0, 6000.0, 0.0, 5.0};
  auto s = profile_state(1, 1.0, 3.0, 12.0, {light, heavy});
  prepare_and_build(*s);
  const double first = 16.0 - (120.0 / 144.0 / 20.0) * (16.0 - 30.0);
  EXPECT_NEAR(s->sub.sublayer_friction_angle(1), first, 1e-9);
  EXPECT_NEAR(s->sub.sublayer_friction_angle(2), first, 1e-9);

  auto t = profile_state(1, 1.0, 3.0, 12.0, {{0.0, 10.0, 1.0, 6000.0, 0.0, 5.0}});
  prepare_and_build(*t);
  EXPECT_NEAR(t->sub.sublayer_friction_angle(1), 27.5, 1e-12);
  EXPECT_NEAR(t->sub.sublayer_friction_angle(9), 27.5, 1e-12);
}

TEST(BuildSublayers, UndrainedStrengthFromConeResistanceWhereMissing) {
  struct row {
    int unit_system;
    double qc;  // psf / kPa
    double su;  // ksf / kPa
  };
  for (const row& r : std::vector<row>{{1, 30000.0, 2.0}, {2, 1500.0, 100.0}}) {
    SCOPED_TRACE(r.unit_system);
    auto s = profile_state(r.unit_system, 1.0, 3.0, r.unit_system == 1 ? 12.0 : 300.0,
                           {{0.0, 10.0, 2.0, 110.0, 0.0, 0.0}, {10.0, 20.0, 2.0, 110.0, 0.0, 0.0}});
    set_layer(*s, 1, soil_su, 0.0);
    set_layer(*s, 1, soil_qc, r.qc);
    set_layer(*s, 2, soil_qc, r.qc);
    prepare_and_build(*s);
    EXPECT_NEAR(s->sub.sublayer_su(3), r.su, 1e-9);
    EXPECT_DOUBLE_EQ(s->sub.sublayer_su(13), 1.0);  // given: kept
  }
}

// 120 pcf over 0 to 40 ft: stress 0.12 ksf per ft.
double limited_bottom(const engine_state& s, int i) {
  return s.pairs.limited_stress_pair(pair_bottom, i);
}

TEST(BuildSublayers, CriticalDepthOptions) {
  struct row {
    const char* what;
    int unit_system;
    double unit_weight;  // pcf / kN/m3
    int option;
    double user_depth;      // ft / m
    double diameter;        // in / mm
    double friction_angle;  // degrees
    double critical_depth;  // ft / m, after the build
    double held_from;       // ft / m: stress held constant from this depth
  };
  const std::vector<row> rows = {
      {"option 0, phi 34, 24 in: 15 diameters", 1, 120.0, 0, 0.0, 24.0, 34.0, 0.0, 30.0},
      {"option 0, phi 30, 24 in: 10 diameters", 1, 120.0, 0, 0.0, 24.0, 30.0, 0.0, 20.0},
      {"option 0, phi 36, 12 in: 20 diameters", 1, 120.0, 0, 0.0, 12.0, 36.0, 0.0, 20.0},
      {"option 0 SI, phi 34, 500 mm: 15 diameters", 2, 18.0, 0, 0.0, 500.0, 34.0, 0.0, 7.5},
      {"option 1: first bottom stress over 3.5 ksf", 1, 120.0, 1, 55.0, 12.0, 30.0, 30.0, 30.0},
      {"option 1: 3.5 ksf itself is not over it", 1, 125.0, 1, 0.0, 12.0, 30.0, 29.0, 29.0},
      {"option 1 SI: first bottom stress over 167.58 kPa", 2, 18.0, 1, 0.0, 300.0, 30.0, 10.0,
       10.0},
      {"option 2: the user's depth", 1, 120.0, 2, 12.5, 12.0, 30.0, 12.5, 12.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = profile_state(r.unit_system, 1.0, 10.0, r.diameter,
                           {{0.0, 40.0, 1.0, r.unit_weight, r.friction_angle, 0.0}});
    s->run.critical_depth_option = r.option;
    s->run.critical_depth = r.user_depth;
    prepare_and_build(*s);
    EXPECT_DOUBLE_EQ(s->run.critical_depth, r.critical_depth);
    // Stress per unit depth: ksf per ft (English) or kPa per m (SI).
    const double gradient = r.unit_system == 1 ? r.unit_weight / 1000.0 : r.unit_weight;
    for (int i = 1; i <= 40; ++i) {
      const double bottom = i;
      const double expected = gradient * (bottom < r.held_from ? bottom : r.held_from);
      EXPECT_NEAR(limited_bottom(*s, i), expected, 1e-9) << "sublayer " << i;
      if (i > 1) {
        EXPECT_EQ(s->pairs.limited_stress_pair(pair_top, i), limited_bottom(*s, i - 1));
      }
    }
  }
}

TEST(BuildSublayers, CriticalDepthOptionOneWithoutThresholdLimitsNothing) {
  auto s = profile_state(1, 1.0, 10.0, 12.0, {{0.0, 20.0, 1.0, 120.0, 30.0, 0.0}});
  s->run.critical_depth_option = 1;
  s->run.critical_depth = 7.0;  // left by an earlier pass
  prepare_and_build(*s);
  EXPECT_EQ(s->run.critical_depth, 0.0);
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(limited_bottom(*s, i), 0.12 * i, 1e-9) << i;
}

TEST(BuildSublayers, CriticalDepthOptionOneDoesNotTestTheFirstSublayer) {
  auto s = profile_state(1, 1.0, 5.0, 12.0,
                         {{0.0, 1.0, 1.0, 4000.0, 30.0, 0.0}, {1.0, 20.0, 1.0, 120.0, 30.0, 0.0}});
  s->run.critical_depth_option = 1;
  prepare_and_build(*s);
  EXPECT_DOUBLE_EQ(s->run.critical_depth, 2.0);
}

TEST(BuildSublayers, CriticalDepthOptionTwoAtZeroLimitsToZero) {
  auto s = profile_state(1, 1.0, 5.0, 12.0, {{0.0, 20.0, 1.0, 120.0, 30.0, 0.0}});
  s->run.critical_depth_option = 2;
  s->run.critical_depth = 0.0;
  prepare_and_build(*s);
  EXPECT_NEAR(limited_bottom(*s, 1), 0.12, 1e-12);  // sublayer 1 is never limited
  for (int i = 2; i <= 20; ++i) EXPECT_EQ(limited_bottom(*s, i), 0.0) << i;
}

TEST(BuildSublayers, ClayAboveSandTakesTheDeepestSandLimitDepth) {
  // Clay 0 to 20 ft above sand of 30 degrees: the sand gives 10 diameters of
  // 12 in, and the clay sublayers above it take that 10 ft as well.
  auto s = profile_state(1, 1.0, 10.0, 12.0,
                         {{0.0, 20.0, 2.0, 120.0, 0.0, 0.0}, {20.0, 40.0, 1.0, 120.0, 30.0, 0.0}});
  prepare_and_build(*s);
  EXPECT_NEAR(limited_bottom(*s, 9), 1.08, 1e-9);
  EXPECT_NEAR(limited_bottom(*s, 15), 1.2, 1e-9);
  EXPECT_NEAR(limited_bottom(*s, 35), 1.2, 1e-9);
}

TEST(CheckSublayers, RejectsSandWithoutFrictionAngleOrBlowCount) {
  struct row {
    const char* what;
    double type;
    double friction_angle;
    double blow_count;
    double lrfd_bearing;
    const char* message;             // nullptr: accepted
    double bottom_blow_count = 0.0;  // of the layer's bottom row, when not 0
  };
  const std::vector<row> rows = {
      {"sand with a friction angle", 1.0, 32.0, 0.0, 1.0, nullptr},
      {"sand with a blow count", 1.0, 0.0, 12.0, 1.0, nullptr},
      {"clay without either", 2.0, 0.0, 0.0, 1.0, nullptr},
      {"sand without either", 1.0, 0.0, 0.0, 1.0,
       "input data file pile.dat: a sand layer needs a friction angle or a blow count above 0, "
       "and the sublayer from 10 to 11 ft (soil rows 3 and 4) has the friction angle 0 degrees "
       "and the blow count 0"},
      // Blow counts of 2 at 10 ft and -4 at 20 ft pass 0 at 13.3 ft: the
      // sublayer below, at the mid-depth 13.5 ft, has -0.1.
      {"sand whose blow count falls below 0", 1.0, 0.0, 2.0, 1.0,
       "a sand layer needs a friction angle or a blow count above 0, and the sublayer from 13 to "
       "14 ft (soil rows 3 and 4) has the friction angle 0 degrees and the blow count -0.1",
       -4.0},
      {"LRFD factor 0 on end bearing", 2.0, 0.0, 0.0, 0.0,
       "the LRFD factor on unit end bearing must not be 0, and the sublayer from 10 to 11 ft "
       "(soil rows 3 and 4) has 0"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = profile_state(1, 1.0, 15.0, 12.0,
                           {{0.0, 10.0, 1.0, 120.0, 30.0, 0.0},
                            {10.0, 20.0, r.type, 120.0, r.friction_angle, r.blow_count}});
    set_layer(*s, 2, soil_lrfd_bearing, r.lrfd_bearing);
    if (r.bottom_blow_count != 0.0) s->soil.soil_props(4, soil_blow_count) = r.bottom_blow_count;
    prepare_and_build(*s);
    if (r.message == nullptr) {
      EXPECT_NO_THROW(check_sublayers(*s));
      continue;
    }
    try {
      check_sublayers(*s);
      ADD_FAILURE() << "accepted";
    } catch (const input_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(r.message));
    }
  }
}

// With the CPT switch on, a clay layer (5 to 7 m) without a remolded
// strength stops the run right after the sublayers of pass 1 are built:
// the report ends with the message after the echo, with no capacity table
// (FHWA is selected too) and no plasticity-index line, and the plot file
// stays empty.
TEST(CheckSublayers, CptClayWithoutRemoldedStrengthStopsTheRunBeforeAnyTable) {
  const std::string report = run_stopped_after_the_echo(
      "CPT clay without remolded strength\nDESIGNER\nJOB\n"
      "2 4 6 1\n"
      "0 0 508 0 200000000 16 0\n"
      "0 0 0\n"
      "0 0.5 1 0 9 1 0\n"
      "1 0 0 0 0 1 1 1 1\n"
      "20 0\n"
      "0 2 0 7.5 0 0\n"
      "0 0 40 20 3 30 0 0 0 1 1 0 0 0\n"
      "5 2 0 7.5 0 0\n"
      "0 0 60 30 3 -1 0 0 0 1 1 0 0 0\n"
      "5 2 0 7.5 0 0\n"
      "0 0 55 0 1.5 -1 0 0 0 1 1 0 0 0\n"
      "7 2 0 7.5 0 0\n"
      "0 0 65 0 1.5 -1 0 0 0 1 1 0 0 0\n"
      "7 1 1.0 10 34 0\n"
      "0 0 0 25 0 -1 0 0 0 1 1 0 0 0\n"
      "20 1 1.0 10 36 0\n"
      "0 0 0 35 0 -1 0 0 0 1 1 0 0 0\n"
      "0\n0 1.0\n0 0 0\n0 0\n0 0\n0\n0\n0\n",
      "1 3\n0 300\n7 1200\n20 15000\n",
      "\r\n     INPUT ERROR: input data file pile.dat: the CPT methods need a remolded shear "
      "strength above 0 in clay and silt, and the sublayer from 5 to 5.5 m (soil rows 3 and 4) "
      "gives 0 kPa\r\n");
  EXPECT_EQ(report.find("METHOD  "), std::string::npos);
  EXPECT_EQ(report.find("NO DATA FOUND FOR PLASTIC INDEX"), std::string::npos);
}

TEST(CountPileNodes, PrintedNodesAreEveryKthAndTheLast) {
  struct row {
    double pile_length;  // ft, with length increment 1
    int interval;
    int node_count;
    int printed;
  };
  const std::vector<row> rows = {
      {20.0, 5, 21, 5},  // 1, 6, 11, 16, 21
      {22.0, 5, 23, 6},  // 1, 6, 11, 16, 21, 23
      {0.0, 5, 1, 1},    {10.0, 3, 11, 5},  {9.0, 3, 10, 4},           {10.0, 1, 11, 11},
      {10.0, 10, 11, 2}, {10.0, 40, 11, 2}, {10.0, 2147483647, 11, 2},  // the largest interval: no
                                                                        // overflow
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.pile_length << " / " << r.interval);
    auto s = uniform_sand(40.0);
    s->pile.pile_length = r.pile_length;
    s->run.print_interval = r.interval;
    count_pile_nodes(*s);
    EXPECT_EQ(s->run.node_count, r.node_count);
    EXPECT_EQ(s->run.printed_node_count, r.printed);
  }
}

TEST(SublayerAtNode, NodesBelowTheGridReadTheLastSublayer) {
  auto s = make_fresh_state();
  s->run.sublayer_count = 10;
  EXPECT_EQ(sublayer_at_node(*s, 1), 1);
  EXPECT_EQ(sublayer_at_node(*s, 10), 10);
  EXPECT_EQ(sublayer_at_node(*s, 11), 10);
}

}  // namespace
}  // namespace korvu
