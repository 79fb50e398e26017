#include "engine/capacity/cpt_clay_rule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "cpt_test_pile.h"
#include "engine/capacity/capacity.h"
#include "engine/model/sp.h"

namespace korvu {
namespace {

using testing::cpt_pile;
using testing::set_stress;
using testing::side_test_grid;

// The three quotients that the CPT side rules take rounded to single precision.
constexpr double pa_ksf_single = double(float(100.0 / 47.88));
constexpr double dilation_in_single = double(float(0.02 / 25.4));
constexpr double four_dilation_in_single = double(float(0.08 / 25.4));

TEST(CptSideConstants, QuotientsRoundedToSinglePrecision) {
  EXPECT_EQ(cpt_side_pa_ksf, pa_ksf_single);
  EXPECT_EQ(icp_dilation_in, dilation_in_single);
  EXPECT_EQ(uwa_four_dilation_in, four_dilation_in_single);
  EXPECT_EQ(float(cpt_side_pa_ksf), 2.0885546f);
  EXPECT_EQ(float(icp_dilation_in), 7.874016E-4f);
  EXPECT_EQ(float(uwa_four_dilation_in), 3.1496063E-3f);
  // Not the double-precision quotient.
  EXPECT_NE(cpt_side_pa_ksf, 100.0_sp / 47.88_sp);

  auto s = side_test_grid(1, 1.0, 1.0);
  EXPECT_EQ(cpt_side_atmospheric_pressure(*s), pa_ksf_single);
  s->run.unit_system = 2;
  EXPECT_EQ(cpt_side_atmospheric_pressure(*s), 100.0);
}

TEST(ClayInterfaceAngle, ChartByPlasticityIndex) {
  struct row {
    double pi;
    double delta;
  };
  const row rows[] = {
      {-1.0, 34.0},  // no index given: the first point
      {0.0, 34.0},   {5.0, 32.0}, {12.5, 28.0}, {20.0, 24.5}, {42.5, 16.1},
      {47.5, 14.95}, {75.0, 9.2}, {80.0, 8.5},  {95.0, 8.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("PI " + std::to_string(r.pi));
    EXPECT_NEAR(clay_interface_angle_from_pi(r.pi), r.delta, 1.0E-6);
  }
  EXPECT_EQ(clay_interface_angle_from_pi(20.0), 24.5_sp);
}

// Sublayer 3 of a pile with nodes every 1 ft (English) or 1 m (SI).
TEST(SandConeResistance, OwnValueTableOrBlowCount) {
  struct row {
    const char* what;
    int unit_system;
    double own_qc;
    int points;
    double expected;
  };
  // Table: 20000 at 0, 60000 at 4 (psf or kPa); z = 2.5 gives 45000.
  const row rows[] = {
      {"own qc, English psf to ksf", 1, 30000.0, 2, 30.0},
      {"own qc, SI", 2, 30000.0, 2, 30000.0},
      {"own qc at the threshold", 2, 1.0E-5_sp, 2, 1.0E-5_sp},
      {"table, English", 1, 0.0, 2, 45.0},
      {"table, SI", 2, 0.0, 2, 45000.0},
      {"own qc below the threshold takes the table", 2, 0.9E-5, 2, 45000.0},
      {"blow count, English ksf", 1, 0.0, 0, 12.0 * 2.8_sp * pa_ksf_single},
      {"blow count, SI", 2, 0.0, 0, 12.0 * 279.99999523},
      {"negative point count takes the blow count", 2, 0.0, -1, 12.0 * 2.8_sp * 100.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = side_test_grid(4, 1.0, 4.0);
    s->run.unit_system = r.unit_system;
    s->sub.sublayer_qc(3) = r.own_qc;
    s->sub.sublayer_blow_count(3) = 12.0;
    s->cpt.cpt_point_count = r.points;
    s->cpt.cpt_depth(1) = 0.0;
    s->cpt.cpt_qc(1) = 20000.0;
    s->cpt.cpt_depth(2) = 4.0;
    s->cpt.cpt_qc(2) = 60000.0;
    EXPECT_NEAR(sand_cone_resistance(*s, 3, 2.5), r.expected, 1.0E-9 * r.expected);
  }
  // English blow-count cone resistance per blow, as the rules quote it.
  EXPECT_NEAR(2.8_sp * pa_ksf_single, 5.8479528, 5.0E-8);
}

TEST(CptPileQuantities, PositionDistanceRadiusAndAreaRatio) {
  // A battered English pile: the positions run along the pile, not the depth.
  auto s = side_test_grid(6, 0.9, 5.0);
  s->pile.length_increment = 1.0;
  EXPECT_EQ(cpt_sublayer_position(*s, 3), 2.0);
  EXPECT_DOUBLE_EQ(distance_from_tip(*s, 3), 36.0);  // 12 (5 - 2) in
  EXPECT_EQ(distance_from_tip(*s, 6), 0.0);          // at the tip
  s->run.unit_system = 2;
  EXPECT_DOUBLE_EQ(distance_from_tip(*s, 1), 5000.0);   // mm
  EXPECT_DOUBLE_EQ(distance_from_tip(*s, 7), -1000.0);  // below the tip

  struct row {
    int unit_system;
    double d;
    double di;
    double radius;
    double area_ratio;
  };
  const row rows[] = {
      {2, 500.0, 0.0, 250.0, 1.0},           // closed: R* = D / 2, IFR = 0
      {2, 500.0, 450.0, 108.9725, 0.36334},  // IFR (0.3)^0.2 = 0.78600
      {2, 914.0, 864.0, 149.0805, 0.19980},  // IFR 0.8955
      {1, 914.0 / 25.4, 864.0 / 25.4, 149.0805 / 25.4, 0.19980},
      {2, 2000.0, 1600.0, 600.0, 0.36},       // IFR capped at 1 from 1.5 m on
      {2, 2000.0, 1500.0, 661.4378, 0.4375},  // IFR exactly 1
  };
  for (const row& r : rows) {
    SCOPED_TRACE("D " + std::to_string(r.d) + " Di " + std::to_string(r.di));
    s->run.unit_system = r.unit_system;
    s->pile.outer_diameter = r.d;
    s->pile.end_inner_diameter = r.di;
    EXPECT_NEAR(equivalent_radius(*s), r.radius, 5.0E-5 * r.radius);
    EXPECT_NEAR(uwa_area_ratio(*s), r.area_ratio, 5.0E-5);
  }
}

// SI worked value: s'v 100 kPa, PI 20, su 50, su_r 25, YSR 2, h 5000 mm,
// R* 250 mm: delta_f 24.5, Kc 1.3315, tau 48.54 kPa (half at 50 kPa); the
// same in tension. Within 8 R* of the tip, and below it, r is 8.
TEST(CptClayRule, WorkedValueAndTheBoundOfTheDistance) {
  auto friction_at = [](double h, int load_type) {
    auto s = cpt_pile(2, 10.0, 500.0, 0.0);
    s->run.load_type = load_type;
    s->sub.sublayer_soil_type(1) = 2.0;
    s->sub.sublayer_pi(1) = 20.0;
    s->sub.sublayer_su(1) = 50.0;
    s->sub.sublayer_su_remolded(1) = 25.0;
    s->sub.sublayer_blow_count(1) = 2.0;
    set_stress(*s, 1, 50.0, 100.0);
    return cpt_clay_unit_friction(*s, 1, h);
  };
  const double tan_delta = std::tan(24.5 / 57.2958);
  for (const int load_type : {0, 1}) {
    SCOPED_TRACE("load_type " + std::to_string(load_type));
    const friction_ends far = friction_at(5000.0, load_type);
    EXPECT_NEAR(far.bottom, 48.54, 5.0E-3);
    EXPECT_NEAR(far.bottom / (0.8 * 100.0 * tan_delta), 1.3315, 5.0E-5);  // Kc
    EXPECT_DOUBLE_EQ(far.top, far.bottom / 2.0);

    const friction_ends at_8 = friction_at(2000.0, load_type);
    EXPECT_NEAR(at_8.bottom / far.bottom, std::pow(8.0 / 20.0, -0.2), 1.0E-6);
    for (const double h : {1999.0, 1000.0, 0.0, -3000.0}) {
      SCOPED_TRACE("h " + std::to_string(h));
      const friction_ends near = friction_at(h, load_type);
      EXPECT_EQ(near.bottom, at_8.bottom);
      EXPECT_EQ(near.top, at_8.top);
    }
  }
}

// The logarithm, the powers and the tangent are kept per sublayer with
// their arguments: calls on one state that change each input in turn give
// the friction of a fresh state.
TEST(CptClayRule, KeptValuesFollowTheirArguments) {
  struct inputs {
    double pi, su, su_remolded, ysr, h;
  };
  const inputs rows[] = {
      {20.0, 50.0, 25.0, 2.0, 5000.0}, {20.0, 50.0, 25.0, 2.0, 5000.0},
      {20.0, 60.0, 25.0, 2.0, 5000.0}, {20.0, 60.0, 25.0, 3.0, 5000.0},
      {20.0, 60.0, 25.0, 3.0, 9000.0}, {35.0, 60.0, 25.0, 3.0, 9000.0},
      {20.0, 50.0, 25.0, 2.0, 5000.0},
  };
  const auto set = [](engine_state& s, const inputs& r) {
    s.sub.sublayer_soil_type(1) = 2.0;
    s.sub.sublayer_pi(1) = r.pi;
    s.sub.sublayer_su(1) = r.su;
    s.sub.sublayer_su_remolded(1) = r.su_remolded;
    s.sub.sublayer_blow_count(1) = r.ysr;
    set_stress(s, 1, 50.0, 100.0);
  };
  auto kept = cpt_pile(2, 10.0, 500.0, 0.0);
  for (const inputs& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.pi << " " << r.su << " " << r.ysr << " " << r.h);
    auto fresh = cpt_pile(2, 10.0, 500.0, 0.0);
    set(*fresh, r);
    set(*kept, r);
    EXPECT_EQ(cpt_clay_unit_friction(*kept, 1, r.h).bottom,
              cpt_clay_unit_friction(*fresh, 1, r.h).bottom);
  }
}

// Sublayers with a negative plasticity index each write one line and take
// delta_f = 34 degrees; an index of 0 or more writes nothing.
TEST(CptClayRule, MessageWithoutPlasticityIndex) {
  struct row {
    double pi;
    double delta;
    int lines;
  };
  const row rows[] = {{-1.0, 34.0, 1}, {-0.001, 34.0, 1}, {0.0, 34.0, 0}, {30.0, 20.0, 0}};
  const std::string line = " ERROR - NO DATA FOUND FOR PLASTIC INDEX.\r\n";
  for (const row& r : rows) {
    SCOPED_TRACE("PI " + std::to_string(r.pi));
    auto s = cpt_pile(1, 10.0, 500.0, 0.0);
    std::string report;
    s->files.report.capture = &report;
    s->sub.sublayer_soil_type(1) = 3.0;
    s->sub.sublayer_pi(1) = r.pi;
    s->sub.sublayer_su(1) = 10.0;
    s->sub.sublayer_su_remolded(1) = 10.0;  // St = 1: Kc = 2 YSR^0.42 r^-0.2
    s->sub.sublayer_blow_count(1) = 1.0;
    set_stress(*s, 1, 0.0, 100.0);
    const friction_ends tau = cpt_clay_unit_friction(*s, 1, 2000.0);
    EXPECT_EQ(report, r.lines == 1 ? line : std::string());
    EXPECT_EQ(tau.top, 0.0);
    EXPECT_NEAR(tau.bottom, 0.8 * 100.0 * std::tan(r.delta / 57.2958) * 2.0 * std::pow(8.0, -0.2),
                1.0E-5);
  }
}

// Four sublayers of 1 ft in pile.dat's soil rows 1 to 4 (0 to 2 ft, then 2 to
// 6 ft): sublayer 3 (2 to 3 ft) lies in the layer of rows 3 and 4.
std::unique_ptr<engine_state> checked_grid(int cpt_switch) {
  auto s = side_test_grid(4, 1.0, 3.0);
  s->names.input_file_name.assign("pile.dat");
  s->run.cpt_methods_enabled = cpt_switch;
  s->soil.soil_row_count = 4;
  const double depths[] = {0.0, 2.0, 2.0, 6.0};
  for (int row_index = 1; row_index <= 4; ++row_index) {
    s->soil.soil_depth(row_index) = depths[row_index - 1];
  }
  return s;
}

// The message check_cpt_sublayers refuses the grid with; empty when it
// accepts it.
std::string cpt_check_message(const engine_state& s) {
  try {
    check_cpt_sublayers(s);
  } catch (const input_error& e) {
    return e.what();
  }
  return {};
}

// Clay and silt with a strength of 0 or a negative yield stress ratio are
// rejected while the CPT methods run; sand, and runs without them, pass.
TEST(CheckCptSublayers, RejectsWhatTheClayRuleCannotUse) {
  struct row {
    const char* what;
    int switch_value;
    double type;
    double su;
    double su_remolded;
    double ysr;
    const char* message;  // part of the message; null = accepted
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const row rows[] = {
      {"clay accepted", 1, 2.0, 1.0, 0.5, 0.0, nullptr},
      {"no strength", 1, 2.0, 0.0, 0.5, 1.0, "an undrained shear strength above 0"},
      {"negative strength in silt", 1, 3.0, -1.0, 0.5, 1.0, "an undrained shear strength above 0"},
      {"no remolded strength", 1, 2.0, 1.0, 0.0, 1.0,
       "a remolded shear strength above 0 in clay and silt, and the sublayer from 2 to 3 ft "
       "(soil rows 3 and 4) gives 0 ksf"},
      {"remolded strength not a number", 1, 2.0, 1.0, nan, 1.0, "a remolded shear strength"},
      {"negative yield stress ratio", 1, 2.0, 1.0, 0.5, -0.5, "gives a ratio of -0.5"},
      {"sand without strengths", 1, 1.0, 0.0, 0.0, 12.0, nullptr},
      {"CPT methods off", 0, 2.0, 0.0, 0.0, -1.0, nullptr},
      {"CPT switch 2 runs none of them", 2, 2.0, 0.0, 0.0, -1.0, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = checked_grid(r.switch_value);
    for (int i = 1; i <= 4; ++i) {
      s->sub.sublayer_soil_type(i) = 2.0;
      s->sub.sublayer_su(i) = 1.0;
      s->sub.sublayer_su_remolded(i) = 0.5;
    }
    // Sublayer 3 (2 to 3 ft) lies in the layer of rows 3 and 4.
    s->sub.sublayer_soil_type(3) = r.type;
    s->sub.sublayer_su(3) = r.su;
    s->sub.sublayer_su_remolded(3) = r.su_remolded;
    s->sub.sublayer_blow_count(3) = r.ysr;
    const std::string text = cpt_check_message(*s);
    if (r.message == nullptr) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_NE(text.find("input data file pile.dat: the CPT methods need "), std::string::npos)
        << text;
    EXPECT_NE(text.find(r.message), std::string::npos) << text;
    EXPECT_NE(text.find(", and the sublayer from 2 to 3 ft (soil rows 3 and 4) gives "),
              std::string::npos)
        << text;
  }
}

// A sand whose cone resistance would come from its blow count needs one
// above 0; its own cone resistance or points in the CPT data file serve
// instead.
TEST(CheckCptSublayers, RejectsASandWithoutAConeResistance) {
  struct row {
    const char* what;
    double blow_count;
    double own_qc;  // soil column 12, psf
    int points;     // of the CPT data file
    bool rejected;
  };
  const row rows[] = {
      {"a blow count", 12.0, 0.0, 0, false},
      {"no blow count", -1.0, 0.0, 0, true},
      {"a blow count of 0", 0.0, 0.0, 0, true},
      {"a blow count and a negative point count", 12.0, 0.0, -1, false},
      {"no blow count and a negative point count", -1.0, 0.0, -1, true},
      {"its own cone resistance", -1.0, 8000.0, 0, false},
      {"points in the CPT data file", -1.0, 0.0, 2, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto s = checked_grid(1);
    for (int i = 1; i <= 4; ++i) {
      s->sub.sublayer_soil_type(i) = 1.0;
      s->sub.sublayer_blow_count(i) = 12.0;
    }
    s->sub.sublayer_blow_count(3) = r.blow_count;
    s->sub.sublayer_qc(3) = r.own_qc;
    s->cpt.cpt_point_count = r.points;
    const std::string text = cpt_check_message(*s);
    if (!r.rejected) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_THAT(text, ::testing::HasSubstr(
                          "input data file pile.dat: the CPT methods need a cone resistance (soil "
                          "column 12, the CPT data file, or a blow count above 0) in sand, and the "
                          "sublayer from 2 to 3 ft (soil rows 3 and 4) gives no cone resistance "
                          "and a blow count of "));
  }
}

struct cpt_method {
  const char* name;
  void (*routine)(engine_state&);
  code method;
};
const cpt_method cpt_methods[] = {
    {"ICP/MTD", compute_side_icp, code::icp_mtd},
    {"Fugro", compute_side_fugro, code::fugro},
    {"UWA", compute_side_uwa, code::uwa},
};

// SI pile D 500 mm embedded 3 m in four sublayers of 1 m: sand (whose
// missing plasticity index writes nothing), two clay sublayers without a
// plasticity index, silt with PI 20.
std::unique_ptr<engine_state> mixed_profile(int load_type) {
  auto s = cpt_pile(4, 3.0, 500.0, 0.0);
  s->run.load_type = load_type;
  s->sub.sublayer_soil_type(1) = 1.0;
  s->sub.sublayer_pi(1) = -1.0;
  s->sub.sublayer_qc(1) = 8000.0;
  s->sub.sublayer_friction_angle(1) = 32.0;
  const double types[] = {2.0, 2.0, 3.0};
  const double pis[] = {-1.0, -1.0, 20.0};
  for (int i = 2; i <= 4; ++i) {
    s->sub.sublayer_soil_type(i) = types[i - 2];
    s->sub.sublayer_pi(i) = pis[i - 2];
    s->sub.sublayer_su(i) = 40.0;
    s->sub.sublayer_su_remolded(i) = 20.0;
    s->sub.sublayer_blow_count(i) = 1.5;
  }
  for (int i = 1; i <= 4; ++i) set_stress(*s, i, 20.0 * (i - 1), 20.0 * i);
  return s;
}

// ICP/MTD, Fugro and UWA: the clay rule (message included) in clay and silt,
// their own pair equal to the unit friction, no node limit, the side
// resistance in their slot.
TEST(CptSideMethods, ClayRuleAndCommonSteps) {
  const std::string line = " ERROR - NO DATA FOUND FOR PLASTIC INDEX.\r\n";
  for (const cpt_method& m : cpt_methods) {
    for (const int load_type : {0, 1}) {
      SCOPED_TRACE(std::string(m.name) + " load_type " + std::to_string(load_type));
      auto s = mixed_profile(load_type);
      auto reference = mixed_profile(load_type);
      std::string report;
      s->files.report.capture = &report;
      m.routine(*s);
      EXPECT_EQ(report, line + line);
      for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE("sublayer " + std::to_string(i));
        const friction_ends clay = cpt_clay_unit_friction(*reference, i, 1000.0 * (4 - i));
        EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, i), clay.top);
        EXPECT_EQ(s->pairs.unit_friction_pair(pair_bottom, i), clay.bottom);
      }
      for (int i = 1; i <= 4; ++i) {
        for (const pair_end e : {pair_top, pair_bottom}) {
          EXPECT_GT(s->pairs.unit_friction_pair(e, i), i == 1 && e == pair_top ? -1.0 : 0.0);
          EXPECT_EQ(s->methods.method_friction_pairs(e, i, m.method),
                    s->pairs.unit_friction_pair(e, i));
        }
      }
      double total = 0.0;
      for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("node " + std::to_string(k));
        EXPECT_EQ(s->nodes.node_unit_friction_used(k), s->nodes.node_unit_friction(k));
        if (k >= 2) {
          total += 0.5 * (s->nodes.node_unit_friction(k - 1) + s->nodes.node_unit_friction(k)) *
                   3.14159_sp * 0.5;
          EXPECT_NEAR(s->nodes.node_side_resistance(k), total, 1.0E-9 * total);
          EXPECT_EQ(s->methods.method_side_resistance(k, flag_of(m.method)),
                    s->nodes.node_side_resistance(k));
        }
      }
    }
  }
  // Run one after another, the three write their lines in turn.
  auto s = mixed_profile(0);
  std::string report;
  s->files.report.capture = &report;
  for (const cpt_method& m : cpt_methods) m.routine(*s);
  EXPECT_EQ(report, line + line + line + line + line + line);
}

// The same soil and pile given in English units (ft, in, ksf, psf) gives the
// same unit friction up to the conversion 47.88 kPa per ksf, above the tip
// (at and below it Fugro raises h to 1.0E-5 of each system's own unit).
TEST(CptSideMethods, EnglishAndSiAgree) {
  auto build = [](int unit_system, int load_type, double di_mm) {
    const bool english = unit_system == 1;
    const double length = english ? 1.0 / 0.3048 : 1.0;  // per metre
    const double stress = english ? 1.0 / 47.88 : 1.0;   // per kPa
    const double qc = english ? 1000.0 / 47.88 : 1.0;    // stored per kPa
    const double diameter = english ? 1.0 / 25.4 : 1.0;  // per mm
    auto s = side_test_grid(6, 1.0 * length, 5.0 * length);
    s->run.unit_system = unit_system;
    s->run.load_type = load_type;
    s->pile.outer_diameter = 610.0 * diameter;
    s->pile.end_inner_diameter = di_mm * diameter;
    s->cpt.cpt_point_count = 2;
    s->cpt.cpt_depth(1) = 0.0;
    s->cpt.cpt_qc(1) = 2000.0 * qc;
    s->cpt.cpt_depth(2) = 10.0 * length;
    s->cpt.cpt_qc(2) = 22000.0 * qc;
    for (int i = 1; i <= 6; ++i) {
      s->sub.sublayer_soil_type(i) = 1.0;
      s->sub.sublayer_friction_angle(i) = 28.0 + i;
      set_stress(*s, i, 18.0 * (i - 1) * stress, 18.0 * i * stress);
    }
    s->sub.sublayer_qc(1) = 6000.0 * qc;  // own value
    // sublayer 2 from the CPT table at 1 m
    s->sub.sublayer_soil_type(3) = 2.0;  // clay rule
    s->sub.sublayer_pi(3) = 35.0;
    s->sub.sublayer_su(3) = 60.0 * stress;
    s->sub.sublayer_su_remolded(3) = 30.0 * stress;
    s->sub.sublayer_blow_count(3) = 3.0;
    return s;
  };
  for (const cpt_method& m : cpt_methods) {
    for (const int load_type : {0, 1}) {
      for (const double di : {0.0, 560.0}) {
        SCOPED_TRACE(std::string(m.name) + " load_type " + std::to_string(load_type) + " Di " +
                     std::to_string(di));
        auto si = build(2, load_type, di);
        auto english = build(1, load_type, di);
        m.routine(*si);
        m.routine(*english);
        for (int i = 1; i <= 5; ++i) {
          for (const pair_end e : {pair_top, pair_bottom}) {
            SCOPED_TRACE("sublayer " + std::to_string(i) + " end " + std::to_string(e));
            const double kpa = si->pairs.unit_friction_pair(e, i);
            EXPECT_NEAR(english->pairs.unit_friction_pair(e, i) * 47.88, kpa, 1.0E-6 * kpa);
          }
        }
      }
    }
  }
}

// With neither an own qc nor CPT points, a sand sublayer takes 2.8 pa N in
// both unit systems alike.
TEST(CptSideMethods, BlowCountConeResistanceAgreesAcrossUnits) {
  for (const cpt_method& m : cpt_methods) {
    SCOPED_TRACE(m.name);
    auto si = cpt_pile(3, 2.0, 500.0, 0.0);
    auto english = side_test_grid(3, 1.0 / 0.3048, 2.0 / 0.3048);
    english->pile.outer_diameter = 500.0 / 25.4;
    for (engine_state* s : {si.get(), english.get()}) {
      const double stress = s->run.unit_system == 1 ? 1.0 / 47.88 : 1.0;
      for (int i = 1; i <= 3; ++i) {
        s->sub.sublayer_soil_type(i) = 1.0;
        s->sub.sublayer_friction_angle(i) = 33.0;
        s->sub.sublayer_blow_count(i) = 25.0;
        set_stress(*s, i, 15.0 * (i - 1) * stress, 15.0 * i * stress);
      }
      m.routine(*s);
    }
    for (int i = 1; i <= 2; ++i) {  // above the tip
      const double kpa = si->pairs.unit_friction_pair(pair_bottom, i);
      EXPECT_GT(kpa, 0.0);
      EXPECT_NEAR(english->pairs.unit_friction_pair(pair_bottom, i) * 47.88, kpa, 1.0E-6 * kpa);
    }
  }
}

}  // namespace
}  // namespace korvu
