#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "capacity/side_test_grid.h"
#include "engine/capacity/capacity.h"
#include "engine/capacity/fhwa_charts.h"

namespace korvu {
namespace {

using testing::side_test_grid;

constexpr double degree = 3.141592653589793 / 180.0;

// One sand sublayer 1 ft thick under a pile 1 ft long with an effective
// stress of 1.0 ksf at its top and 2.0 ksf at its bottom: a closed-end steel
// pipe 12 in (the enhanced end holding its default, the whole pile).
std::unique_ptr<engine_state> sand_under_closed_pipe(double phi) {
  auto s = side_test_grid(1, 1.0, 1.0);
  s->pile.pile_type = 1;
  s->pile.enhanced_end_length = 1.0;
  s->sub.sublayer_soil_type(1) = 1.0;
  s->sub.sublayer_friction_angle(1) = phi;
  s->pairs.effective_stress_pair(pair_top, 1) = 1.0;
  s->pairs.effective_stress_pair(pair_bottom, 1) = 2.0;
  return s;
}

// The unit friction that the charts give for a displaced volume V at the
// friction angle phi (untapered pile, 30 <= phi < 35) and a stress of 1 ksf.
double chart_friction_phi30(double v, int pile_type) {
  const double ratio = fhwa_delta_phi_ratio(v, pile_type);
  return fhwa_correction_factor_cf(ratio, 30.0) * fhwa_k_delta_phi30(0.0, v) *
         std::sin(ratio * 30.0 * degree);
}

TEST(SideFhwa, ClosedEndPipeInSand) {
  auto s = sand_under_closed_pipe(30.0);
  compute_side_fhwa(*s);
  EXPECT_EQ(s->run.method_code, 1);
  // V = 0.7854 ft3/ft, delta/phi 0.587379, C_F 0.8118, K 1.0785.
  EXPECT_NEAR(s->capacity_own.fhwa_unit_friction_pair(pair_top, 1), 0.2650, 1.0E-4);
  EXPECT_NEAR(s->capacity_own.fhwa_unit_friction_pair(pair_bottom, 1), 0.5300, 1.0E-4);
  EXPECT_DOUBLE_EQ(s->methods.method_friction_pairs(pair_bottom, 1, code::fhwa),
                   s->capacity_own.fhwa_unit_friction_pair(pair_bottom, 1));
  EXPECT_NEAR(s->capacity_own.fhwa_unit_friction_pair(pair_top, 1), chart_friction_phi30(0.7854, 1),
              1.0E-6);

  // The same pile in SI: D = 304.8 mm, V = 0.07297 m2 / 0.0929 = 0.78543 ft3/ft.
  auto si = sand_under_closed_pipe(30.0);
  si->run.unit_system = 2;
  si->pile.outer_diameter = 304.8;
  compute_side_fhwa(*si);
  EXPECT_NEAR(si->capacity_own.fhwa_unit_friction_pair(pair_top, 1),
              chart_friction_phi30(0.7854 * 304.8 * 304.8 / 1.0E6 / 0.0929, 1), 1.0E-6);
}

TEST(SideFhwa, DisplacedVolumeRules) {
  struct row {
    const char* what;
    int unit_system;
    int pile_type;
    int plug_state;
    double tip_area;         // ft2 / m2
    double outer, inner;     // in / mm; inner is also the open-end diameter
    double expected_volume;  // ft3/ft
  };
  const double annulus = 0.7853975 * (576.0 - 529.0) / 144.0;  // 0.2563 ft3/ft
  const row rows[] = {
      {"open pipe, plug state 2: annulus", 1, 1, 2, 0.0, 24.0, 23.0, annulus},
      {"open pipe, plug state 1: full section", 1, 1, 1, 0.0, 24.0, 23.0, 3.14159},
      {"open pipe, plug state 0: annulus", 1, 1, 0, 0.0, 24.0, 23.0, annulus},
      {"tip area given, plug state 0", 1, 1, 0, 0.5, 24.0, 23.0, 0.5},
      {"English plug state 2 overrides a tip area", 1, 1, 2, 0.5, 24.0, 23.0, annulus},
      {"SI plug state 2 keeps the tip area", 2, 1, 2, 0.05, 609.6, 584.2, 0.05 / 0.0929},
      {"SI open pipe, plug state 1", 2, 1, 1, 0.0, 609.6, 584.2, 0.7854 * 0.37161216 / 0.0929},
      {"H-pile with tip area, plug state 1", 1, 6, 1, 0.5, 24.0, 23.0, 0.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = sand_under_closed_pipe(30.0);
    s->run.unit_system = r.unit_system;
    s->pile.pile_type = r.pile_type;
    s->pile.outer_diameter = r.outer;
    s->pile.shaft_inner_diameter = r.inner;
    s->pile.end_inner_diameter = r.inner;
    s->pile.tip_area = r.tip_area;
    s->methods.plug_state(1, code::fhwa) = r.plug_state;
    compute_side_fhwa(*s);
    EXPECT_NEAR(s->capacity_own.fhwa_unit_friction_pair(pair_top, 1),
                chart_friction_phi30(r.expected_volume, r.pile_type), 2.0E-5);
  }
  // The worked ratios of the open pipe.
  EXPECT_NEAR(fhwa_delta_phi_ratio(0.2563, 1), 0.342, 1.0E-6);
  EXPECT_NEAR(fhwa_delta_phi_ratio(3.1416, 1), 0.798, 1.0E-6);
}

TEST(SideFhwa, ClosedTaperedPileUsesTheSectionAtTheSublayerBottom) {
  // omega 1 degree, stick-up 2 ft: at the bottom of the 1 ft sublayer the
  // diameter is 1 - 2 tan(0.01745) * 3 ft.
  auto s = sand_under_closed_pipe(30.0);
  s->pile.taper_angle = 1.0;
  s->pile.stickup_length = 2.0;
  compute_side_fhwa(*s);
  const double section = 1.0 - 2.0 * std::tan(0.01745) * 3.0;
  const double v = 0.7853975 * section * section;
  const double ratio = fhwa_delta_phi_ratio(v, 1);
  const double expected = fhwa_correction_factor_cf(ratio, 30.0) * fhwa_k_delta_phi30(1.0, v) *
                          std::sin((ratio * 30.0 + 1.0) * degree) / std::cos(1.0 * degree);
  EXPECT_NEAR(s->capacity_own.fhwa_unit_friction_pair(pair_top, 1), expected, 1.0E-5);
}

TEST(SideFhwa, KDeltaBlendedInTheFrictionAngle) {
  struct row {
    const char* what;
    int unit_system;
    double phi;
  };
  const row rows[] = {
      {"phi 20 reads the 25-degree chart", 1, 20.0},
      {"SI phi 20 reads the 25-degree chart", 2, 20.0},
      {"phi 27.5 halfway between 25 and 30", 1, 27.5},
      {"phi 37 between 35 and 40", 1, 37.0},
      {"phi 40 reads the 40-degree chart", 1, 40.0},
      {"phi 45 reads the 40-degree chart", 1, 45.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = sand_under_closed_pipe(r.phi);
    double v = 0.7854;
    if (r.unit_system == 2) {
      s->run.unit_system = 2;
      s->pile.outer_diameter = 304.8;
      v = 0.7854 * 304.8 * 304.8 / 1.0E6 / 0.0929;
    }
    compute_side_fhwa(*s);
    double k;
    if (r.phi < 25.0) {
      k = fhwa_k_delta_phi25(0.0, v);
    } else if (r.phi < 30.0) {
      k = 0.5 * (fhwa_k_delta_phi25(0.0, v) + fhwa_k_delta_phi30(0.0, v));
    } else if (r.phi < 40.0) {
      k = fhwa_k_delta_phi35(0.0, v) +
          (fhwa_k_delta_phi40(0.0, v) - fhwa_k_delta_phi35(0.0, v)) * (r.phi - 35.0) / 5.0;
    } else {
      k = fhwa_k_delta_phi40(0.0, v);
    }
    const double ratio = fhwa_delta_phi_ratio(v, 1);
    const double expected =
        fhwa_correction_factor_cf(ratio, r.phi) * k * std::sin(ratio * r.phi * degree);
    EXPECT_NEAR(s->capacity_own.fhwa_unit_friction_pair(pair_top, 1), expected, 1.0E-5);
  }
}

// A profile of sublayers of thickness dz down to 'depth' with soil rows
// given as layers (top, bottom, soil type); every cohesive sublayer has su.
std::unique_ptr<engine_state> layered_profile(
    double dz, double depth, double pile_length, double su,
    std::initializer_list<std::pair<std::pair<double, double>, double>> layers) {
  const int count = static_cast<int>(depth / dz + 0.5);
  auto s = side_test_grid(count, dz, pile_length);
  s->pile.pile_type = 1;
  int row = 0;
  for (const auto& layer : layers) {
    s->soil.soil_depth(++row) = layer.first.first;
    s->soil.soil_depth(++row) = layer.first.second;
  }
  s->soil.soil_row_count = row;
  for (int i = 1; i <= count; ++i) {
    const double mid = (i - 0.5) * dz;
    for (const auto& layer : layers) {
      if (mid > layer.first.first && mid < layer.first.second) {
        s->sub.sublayer_soil_type(i) = layer.second;
      }
    }
    s->sub.sublayer_su(i) = s->sub.sublayer_soil_type(i) > 1.0 ? su : 0.0;
    s->sub.sublayer_friction_angle(i) = 30.0;
  }
  return s;
}

double alpha_of(const engine_state& s, int i) {
  return s.capacity_own.fhwa_unit_friction_pair(pair_top, i) / s.sub.sublayer_su(i);
}

TEST(SideFhwa, PenetrationRatioOfLayeredCohesiveSoil) {
  // Sand 0-10, clay 10-30, sand 30-40, clay 40-60; D = 12 in, L = 50 ft.
  // Clay 10-30: r = (30 - 10) / 1 = 20, and 20 again once the layer is
  // complete (C = 20); clay 40-60: r = (20 - 40 + 50) / 1 = 30. Case 1 (sand
  // above) at su 2.5 ksf reads 0.875 at r = 20 and 0.6875 at r = 30.
  auto s = layered_profile(1.0, 60.0, 50.0, 2.5,
                           {{{0, 10}, 1.0}, {{10, 30}, 2.0}, {{30, 40}, 1.0}, {{40, 60}, 2.0}});
  compute_side_fhwa(*s);
  for (int i : {11, 20, 29, 30}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(alpha_of(*s, i), 0.875, 1.0E-6);
  }
  for (int i : {41, 50, 60}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(alpha_of(*s, i), 0.6875, 1.0E-6);
  }
  EXPECT_NEAR(s->methods.method_friction_pairs(pair_top, 41, code::fhwa), 0.0, 1.0E-12);
}

// The layer search starts at the layer found for an earlier sublayer only
// where that gives the search from the first row: not for a bottom above
// the one it was found for, nor when the first row lies at or below that
// one. Case 1 given everywhere, su 2.5 ksf, D = 12 in, L = 50 ft.
TEST(SideFhwa, LayerSearchFromTheLayerFoundBefore) {
  struct check {
    int sublayer;
    double ratio;
  };
  // Rows 12, 40, 3, 10 ft: bottoms 4 to 10 ft lie in the layer of rows 3-4
  // (z1 3, z2 10; C = 7 once the one at 10 ft completes it); 13 to 40 ft in
  // the layer of rows 1-2, which lies above row 3: r = (7 - 12 + 40) / 1.
  auto falling = layered_profile(1.0, 40.0, 50.0, 2.5, {{{12, 40}, 2.0}, {{3, 10}, 2.0}});
  // Rows 0, 10, 10, 30 ft and two sublayers whose bottoms rise: 20 ft (rows
  // 3-4, r = (0 - 10 + 30) / 1), then 5 ft (rows 1-2, r = (0 - 0 + 10) / 1).
  auto rising = layered_profile(1.0, 2.0, 50.0, 2.5, {{{0, 10}, 2.0}, {{10, 30}, 2.0}});
  const double tops[] = {19.0, 4.0};
  for (int i = 1; i <= 2; ++i) {
    rising->sub.sublayer_top(i) = tops[i - 1];
    rising->sub.sublayer_bottom(i) = tops[i - 1] + 1.0;
    rising->sub.sublayer_soil_type(i) = 2.0;
    rising->sub.sublayer_su(i) = 2.5;
  }
  struct profile {
    const char* what;
    engine_state* s;
    std::vector<check> checks;
  };
  const profile profiles[] = {
      {"a first row below the bottom found for", falling.get(), {{8, 7.0}, {13, 35.0}, {20, 35.0}}},
      {"a bottom above the one found for", rising.get(), {{1, 20.0}, {2, 10.0}}},
  };
  for (const profile& p : profiles) {
    SCOPED_TRACE(p.what);
    for (int i = 1; i <= p.s->run.sublayer_count; ++i) p.s->sub.adhesion_case_input(i) = 1.0;
    compute_side_fhwa(*p.s);
    for (const check& c : p.checks) {
      SCOPED_TRACE(c.sublayer);
      EXPECT_NEAR(alpha_of(*p.s, c.sublayer), fhwa_adhesion_factor_case1(2.5, c.ratio, 1), 1.0E-9);
    }
  }
}

// A completed cohesive layer adds its thickness to C once, however many of its
// sublayers end within 0.95 ft (0.28956 m) of its bottom: with sublayers
// thinner than that margin several do, and the ratio of the next cohesive
// layer must not depend on the increment. Case 1 throughout (sand above each
// clay layer). The last sublayer completes the second layer, whose thickness
// then counts once too: r = (C1 + t2 - bottom2 + L) / 1, the same value.
TEST(SideFhwa, CompletedLayerCountsOnceWhateverTheIncrement) {
  struct row {
    const char* what;
    int unit_system;
    double dz;
    double ratio;  // penetration ratio in the second clay layer
  };
  const row rows[] = {
      // Sand 0-10, clay 10-30, sand 30-40, clay 40-60 ft; D = 12 in, L = 50 ft:
      // r = (C - 40 + 50) / 1 with C = 20, however many sublayers end within
      // 0.95 ft of 30 ft.
      {"English, 1 ft: only the sublayer ending at 30 ft is near the bottom", 1, 1.0, 30.0},
      {"English, 0.5 ft: 29.5 and 30 ft are near the bottom", 1, 0.5, 30.0},
      {"English, 0.25 ft: 29.25 to 30 ft are near the bottom", 1, 0.25, 30.0},
      // Sand 0-1, clay 1-9, sand 9-10, clay 10-20 m; D = 1000 mm, L = 15 m:
      // r = (C - 10 + 15) / 1 with C = 8.
      {"SI, 0.5 m: only the sublayer ending at 9 m is near the bottom", 2, 0.5, 13.0},
      {"SI, 0.25 m: 8.75 and 9 m are near the bottom", 2, 0.25, 13.0},
  };
  // The chart tells a layer counted once from one counted twice.
  ASSERT_GT(std::fabs(fhwa_adhesion_factor_case1(2.5, 30.0, 1) -
                      fhwa_adhesion_factor_case1(2.5, 50.0, 1)),
            1.0E-3);
  ASSERT_GT(std::fabs(fhwa_adhesion_factor_case1(2.5 * 47.88, 13.0, 2) -
                      fhwa_adhesion_factor_case1(2.5 * 47.88, 21.0, 2)),
            1.0E-3);
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const bool english = r.unit_system == 1;
    const double su = english ? 2.5 : 2.5 * 47.88;
    auto s =
        english
            ? layered_profile(r.dz, 60.0, 50.0, su,
                              {{{0, 10}, 1.0}, {{10, 30}, 2.0}, {{30, 40}, 1.0}, {{40, 60}, 2.0}})
            : layered_profile(r.dz, 20.0, 15.0, su,
                              {{{0, 1}, 1.0}, {{1, 9}, 2.0}, {{9, 10}, 1.0}, {{10, 20}, 2.0}});
    s->run.unit_system = r.unit_system;
    if (!english) s->pile.outer_diameter = 1000.0;
    compute_side_fhwa(*s);
    const int first_of_second_layer = static_cast<int>((english ? 40.0 : 10.0) / r.dz) + 1;
    const double expected = fhwa_adhesion_factor_case1(su, r.ratio, r.unit_system);
    EXPECT_NEAR(alpha_of(*s, first_of_second_layer), expected, 1.0E-9);
    EXPECT_NEAR(alpha_of(*s, s->run.sublayer_count), expected, 1.0E-9);
  }
}

// Clay 0-10 ft (m) with eleven sublayers 1 ft (m) thick, L = 5, D_L = 1, case
// 1 given: sublayer 10 completes the layer (C = 10, z1 = z2 = 10), sublayer 11
// ends below the soil rows and finds no layer. English then takes z1 = -0.1:
// r = (10 + 0.1 + 5) / 1; SI keeps z1 and z2: r = (10 - 10 + 5) / 1.
TEST(SideFhwa, SublayerBelowTheSoilRowsFindsNoLayer) {
  struct row {
    int unit_system;
    double ratio;
  };
  for (const row& r : {row{1, 15.1}, row{2, 5.0}}) {
    SCOPED_TRACE(r.unit_system);
    const double su = r.unit_system == 1 ? 2.5 : 2.5 * 47.88;
    auto s = layered_profile(1.0, 11.0, 5.0, su, {{{0, 10}, 2.0}});
    s->run.unit_system = r.unit_system;
    if (r.unit_system == 2) s->pile.outer_diameter = 1000.0;
    s->sub.sublayer_soil_type(11) = 2.0;
    s->sub.sublayer_su(11) = su;
    for (int i = 1; i <= 11; ++i) s->sub.adhesion_case_input(i) = 1.0;
    compute_side_fhwa(*s);
    EXPECT_NEAR(alpha_of(*s, 10), fhwa_adhesion_factor_case1(su, 5.0, r.unit_system), 1.0E-9);
    EXPECT_NEAR(alpha_of(*s, 11), fhwa_adhesion_factor_case1(su, r.ratio, r.unit_system), 1.0E-9);
  }
  EXPECT_NEAR(fhwa_adhesion_factor_case1(2.5, 15.1, 1), 0.93625, 1.0E-9);
}

TEST(SideFhwa, AdhesionCaseRules) {
  // One clay layer 0-40 ft, D = 12 in, L = 20 ft: r = 20 everywhere; at
  // su = 1.0 ksf case 1 reads 1.0, case 2 0.746 and case 3 0.94867.
  const double case1 = fhwa_adhesion_factor_case1(1.0, 20.0, 1);
  const double case2 = fhwa_adhesion_factor_case2(1.0, 20.0, 1);
  const double case3 = fhwa_adhesion_factor_case3(1.0, 20.0, 1);
  ASSERT_NEAR(case3, 0.94867, 1.0E-5);

  struct row {
    const char* what;
    int unit_system;
    double su_first;       // su of sublayer 1 (ksf / kPa)
    double case_input[4];  // soil column 17 of sublayers 1 to 4
    double expected[4];    // alpha of sublayers 1 to 4
  };
  const row rows[] = {
      {"sublayer 1 soft: case 2 from sublayer 2 on",
       1,
       0.5,
       {0, 0, 0, 0},
       {case3, case2, case2, case2}},
      {"sublayer 1 stiff: case 3 from sublayer 2 on",
       1,
       1.0,
       {0, 0, 0, 0},
       {case3, case3, case3, case3}},
      {"column 17 = 2.7 forces case 2 from that sublayer on",
       1,
       1.0,
       {0, 0, 2.7, 0},
       {case3, case3, case2, case2}},
      {"column 17 = 1 on sublayer 1", 1, 1.0, {1, 0, 0, 0}, {case1, case1, case1, case1}},
      {"a column-17 movement of 5.0 is no case",
       1,
       0.5,
       {0, 5.0, 0, 0},
       {case3, case2, case2, case2}},
      {"a movement too large for an integer is no case either",
       1,
       0.5,
       {0, 1.0E12, 0, 0},
       {case3, case2, case2, case2}},
      {"0.5 in column 17 names no case", 1, 1.0, {0, 0.5, 0, 0}, {case3, case3, case3, case3}},
      {"SI: 38 kPa above is soft", 2, 38.0, {0, 0, 0, 0}, {case3, case2, case2, case2}},
      {"SI: 39 kPa above is stiff", 2, 39.0, {0, 0, 0, 0}, {case3, case3, case3, case3}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = layered_profile(1.0, 40.0, 20.0, 1.0, {{{0, 40}, 2.0}});
    s->run.unit_system = r.unit_system;
    if (r.unit_system == 2) {
      // The same pile and profile in metres and kPa: D = 1000 mm, su 47.88 kPa.
      s->pile.outer_diameter = 1000.0;
      for (int i = 1; i <= 40; ++i) s->sub.sublayer_su(i) = 47.88;
    }
    s->sub.sublayer_su(1) = r.su_first;
    for (int i = 1; i <= 4; ++i) s->sub.adhesion_case_input(i) = r.case_input[i - 1];
    compute_side_fhwa(*s);
    for (int i = 2; i <= 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(alpha_of(*s, i), r.expected[i - 1], 1.0E-5);
    }
    EXPECT_NEAR(alpha_of(*s, 20), r.expected[3], 1.0E-5);  // the case carries on
  }
}

TEST(SideFhwa, FirstSublayersWithoutCaseReadTheStiffChart) {
  struct row {
    const char* what;
    int count;
    double su_first;
  };
  // Sublayer 1 has nothing above it; a profile of two sublayers determines no case.
  for (const row& r : {row{"first sublayer", 40, 0.5}, row{"two-sublayer profile", 2, 0.5}}) {
    SCOPED_TRACE(r.what);
    auto s = layered_profile(1.0, r.count, 2.0, 1.0, {{{0, 40}, 2.0}});
    s->sub.sublayer_su(1) = r.su_first;
    compute_side_fhwa(*s);
    // r = min(L, 40) / 1 = 2 (below the first label).
    EXPECT_NEAR(alpha_of(*s, 1), fhwa_adhesion_factor_case3(r.su_first, 2.0, 1), 1.0E-9);
    if (r.count == 2) {
      EXPECT_NEAR(alpha_of(*s, 2), fhwa_adhesion_factor_case3(1.0, 2.0, 1), 1.0E-9);
    }
    EXPECT_DOUBLE_EQ(s->capacity_own.adhesion_factor, alpha_of(*s, r.count));
  }
}

TEST(SideFhwa, SiltFollowsTheCohesiveRulesAndSandAboveGivesCase1) {
  auto s = layered_profile(1.0, 40.0, 20.0, 1.0, {{{0, 10}, 1.0}, {{10, 40}, 3.0}});
  compute_side_fhwa(*s);
  // Silt 10-40 under sand: case 1 and r = (0 - 10 + 20) / 1 = 10.
  EXPECT_NEAR(alpha_of(*s, 11), fhwa_adhesion_factor_case1(1.0, 10.0, 1), 1.0E-9);
  EXPECT_NEAR(alpha_of(*s, 30), fhwa_adhesion_factor_case1(1.0, 10.0, 1), 1.0E-9);
}

TEST(SideFhwa, NodeArraysTensionAndTaperedPerimeter) {
  // Clay 0.5 ksf with case 1 given (alpha 1.0 at any ratio): f = 0.5 ksf.
  // Taper 1 degree, stick-up 2 ft, tension factor 0.7 from node 2 on.
  auto s = layered_profile(1.0, 10.0, 5.0, 0.5, {{{0, 10}, 2.0}});
  for (int i = 1; i <= 10; ++i) s->sub.adhesion_case_input(i) = 1.0;
  s->pile.taper_angle = 1.0;
  s->pile.stickup_length = 2.0;
  s->run.load_type = 1;
  s->run.tension_factor = 0.7;
  s->run.lrfd_output_option = 1;
  s->sub.sublayer_lrfd_friction(3) = 0.5;
  s->nodes.node_unit_friction(2) = -1.0;
  s->nodes.node_side_resistance(2) = -1.0;
  s->nodes.side_resistance_increment(2) = -1.0;
  compute_side_fhwa(*s);

  EXPECT_NEAR(s->nodes.fhwa_node_unit_friction(1), 0.5, 1.0E-9);
  EXPECT_NEAR(s->nodes.fhwa_node_unit_friction(2), 0.35, 1.0E-9);
  double unfactored = 0.0;
  double factored = 0.0;
  for (int k = 2; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const double perimeter = 3.14159 * (1.0 - 2.0 * std::tan(0.01745) * (2.0 + (k - 1)));
    const double increment = 0.5 * (s->nodes.fhwa_node_unit_friction(k - 1) + 0.35) * perimeter;
    EXPECT_NEAR(s->capacity_own.fhwa_segment_resistance(k), increment, 1.0E-5);
    unfactored += increment;
    factored += increment * (k == 3 ? 0.5 : 1.0);
    EXPECT_NEAR(s->nodes.fhwa_side_resistance(k), factored, 1.0E-5);
    EXPECT_NEAR(s->methods.method_side_resistance(k, flag::fhwa), factored, 1.0E-5);
  }
  EXPECT_GT(unfactored, factored);
  EXPECT_DOUBLE_EQ(s->nodes.fhwa_side_resistance(1), 0.0);
  // The common node arrays are left alone.
  EXPECT_DOUBLE_EQ(s->nodes.node_unit_friction(2), -1.0);
  EXPECT_DOUBLE_EQ(s->nodes.node_side_resistance(2), -1.0);
  EXPECT_DOUBLE_EQ(s->nodes.side_resistance_increment(2), -1.0);
}

TEST(SideFhwa, NodeLimitCarriedToTheNextIncrement) {
  // Clay 1.0 ksf with alpha 1.0 (case 1, r = 5); only node 2 has a limit, 0.4 ksf.
  auto s = layered_profile(1.0, 10.0, 5.0, 1.0, {{{0, 10}, 2.0}});
  for (int i = 1; i <= 10; ++i) {
    s->sub.adhesion_case_input(i) = 1.0;
    s->sub.sublayer_max_friction(i) = i == 2 ? 0.4 : 9999999.0;
  }
  compute_side_fhwa(*s);
  const double p = 3.14159;
  EXPECT_NEAR(s->nodes.fhwa_node_unit_friction(1), 1.0, 1.0E-9);
  EXPECT_NEAR(s->nodes.fhwa_node_unit_friction(2), 0.4, 1.0E-9);
  EXPECT_NEAR(s->nodes.fhwa_node_unit_friction(3), 1.0, 1.0E-9);
  EXPECT_NEAR(s->capacity_own.fhwa_node_max_friction(2), 0.4, 1.0E-9);
  // Increment 1 -> 2 is the raw trapezoid of the unlimited frictions; the
  // next one starts from the limited friction of node 2.
  EXPECT_NEAR(s->capacity_own.fhwa_segment_resistance(2), 1.0 * p, 1.0E-5);
  EXPECT_NEAR(s->capacity_own.fhwa_segment_resistance(3), 0.5 * (0.4 + 1.0) * p, 1.0E-5);
  EXPECT_NEAR(s->capacity_own.fhwa_segment_max_resistance(3), 0.5 * (0.4 + 9999999.0) * p, 1.0);
  EXPECT_DOUBLE_EQ(s->capacity_own.fhwa_segment_resistance(1), 0.0);
  EXPECT_DOUBLE_EQ(s->capacity_own.fhwa_segment_max_resistance(1), 0.0);
}

}  // namespace
}  // namespace korvu
