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

// An SI pile of D 500 mm with inner diameter Di, embedded `length` m, in
// three sand sublayers of 1 m with qc 10000 kPa and s'v = pa = 100 kPa at
// both ends. Sublayer 1 has its top 1000 L mm above the tip.
std::unique_ptr<engine_state> fugro_sand_pile(double length, double di, int load_type) {
  return cpt_sand_pile(3, length, 500.0, di, load_type);
}

// Worked values with R* = 250 mm (h = 250 r mm): compression 100.71 kPa at
// r = 10, 229.74 at 4, 214.35 at 2, 200.0 at 1, 158.87 at 0.1; tension 63.56
// at r = 10 and 138.5 for every r <= 4. An inner diameter of 300 mm gives
// R* = 200 mm: h = 2000 mm is r = 10 again.
TEST(SideFugro, SandWorkedValuesOnBothSidesOfFour) {
  struct row {
    double r;
    double di;
    double compression;
    double tension;
    double tolerance;
  };
  const row rows[] = {
      {10.0, 0.0, 100.71, 63.56, 5.0E-3}, {4.0, 0.0, 229.74, 138.5, 5.0E-3},
      {2.0, 0.0, 214.35, 138.5, 5.0E-3},  {1.0, 0.0, 200.0, 138.5, 5.0E-2},
      {0.1, 0.0, 158.87, 138.5, 5.0E-3},  {10.0, 300.0, 100.71, 63.56, 5.0E-3},
  };
  for (const row& r : rows) {
    for (const int load_type : {0, 1}) {
      SCOPED_TRACE("r " + std::to_string(r.r) + " Di " + std::to_string(r.di) + " load_type " +
                   std::to_string(load_type));
      const double radius = r.di > 0.0 ? 200.0 : 250.0;
      auto s = fugro_sand_pile(r.r * radius / 1000.0, r.di, load_type);
      compute_side_fugro(*s);
      const double expected = load_type == 1 ? r.tension : r.compression;
      const double tolerance = load_type == 1 ? 5.0E-2 : r.tolerance;
      for (const pair_end e : {pair_top, pair_bottom}) {
        EXPECT_NEAR(s->pairs.unit_friction_pair(e, 1), expected, tolerance);
        EXPECT_EQ(s->methods.method_friction_pairs(e, 1, code::fugro),
                  s->pairs.unit_friction_pair(e, 1));
      }
    }
  }
}

// The two compression forms meet at r = 4; below the tip h is raised to
// 1.0E-5 mm and the friction stays positive; at zero stress it is 0.
TEST(SideFugro, ContinuousAtFourPositiveBelowTheTipZeroAtTheSurface) {
  auto above = fugro_sand_pile(1.0 + 1.0E-9, 0.0, 0);
  auto below = fugro_sand_pile(1.0 - 1.0E-9, 0.0, 0);
  compute_side_fugro(*above);
  compute_side_fugro(*below);
  EXPECT_NEAR(above->pairs.unit_friction_pair(pair_bottom, 1),
              below->pairs.unit_friction_pair(pair_bottom, 1), 1.0E-6);

  for (const int load_type : {0, 1}) {
    SCOPED_TRACE("load_type " + std::to_string(load_type));
    auto s = fugro_sand_pile(1.0, 0.0, load_type);
    set_stress(*s, 1, 0.0, 100.0);
    compute_side_fugro(*s);
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_top, 1), 0.0);
    // Sublayers 2 and 3 lie at and below the tip: r = 1.0E-5 / 250.
    const double r = 1.0E-5_sp / 250.0;
    const double tip = load_type == 1 ? 138.5 : 0.02 * 10000.0 * std::pow(r, 0.1);
    EXPECT_GT(s->pairs.unit_friction_pair(pair_bottom, 3), 0.0);
    EXPECT_NEAR(s->pairs.unit_friction_pair(pair_bottom, 2), tip, 5.0E-2);
    EXPECT_EQ(s->pairs.unit_friction_pair(pair_bottom, 3),
              s->pairs.unit_friction_pair(pair_bottom, 2));
  }
}

}  // namespace
}  // namespace korvu
