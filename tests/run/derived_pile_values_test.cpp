/*
 * Checks how the cross-section form, the constant pile area, the embedded length and the batter
 * angle in radians are derived. Each case fills a fresh state with the fields a derivation might
 * look at, calls it and reads the result back from the same state, so no case depends on the one
 * before. Several cases give a pile field and its as-read counterpart in run_own different values,
 * to show which of the two counts.
 */
#include "engine/run/derived_pile_values.h"

#include <gtest/gtest.h>

#include "engine/model/sp.h"

namespace korvu {
namespace {

// The area and the pile properties of the echo take the same form of the
// cross-section: a given perimeter makes only the precast pile non-circular.
TEST(DerivedPileValues, SectionFormByPileTypeAndPerimeter) {
  struct row {
    int pile_type;
    double perimeter;  // in
    pile_section expected;
  };
  // Type 6 is non-circular even with a perimeter of 0, and types 1, 2 and 7 stay circular with
  // 37.7, so the perimeter cannot decide the form without the type.
  const row rows[] = {
      {1, 0, pile_section::circular_with_inner}, {1, 37.7, pile_section::circular_with_inner},
      {2, 0, pile_section::circular_solid},      {2, 37.7, pile_section::circular_solid},
      {3, 0, pile_section::circular_with_inner}, {3, 56.5, pile_section::noncircular},
      {4, 0, pile_section::circular_solid},      {5, 0, pile_section::circular_solid},
      {6, 0, pile_section::noncircular},         {6, 56.0, pile_section::noncircular},
      {7, 0, pile_section::circular_solid},      {7, 37.7, pile_section::circular_solid},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << "pile type " << r.pile_type << ", perimeter " << r.perimeter);
    auto s = make_fresh_state();
    s->pile.pile_type = r.pile_type;
    s->run_own.pile_perimeter = r.perimeter;
    EXPECT_EQ(section_of(*s), r.expected);
  }
}

TEST(DerivedPileValues, ConstantAreaForAreaOptionZero) {
  struct row {
    const char* name;
    int unit_system;
    int pile_type;
    double perimeter;
    double outer;
    double inner;
    double tip_area;
    double area;
  };
  // The timber row has an inner diameter of 5 that must not be subtracted: 0.7854 x 144 = 113.1,
  // where a hollow section would give 0.7854 x (144 - 25) = 93.5. Non-circular rows take the tip
  // area as read, in SI without the division by 1.0E6.
  const row rows[] = {
      // 0.7854 x (144 - 132.25) in2
      {"steel pipe", 1, 1, 0, 12, 11.5, 113.1, 0.7854_sp * (144.0 - 132.25)},
      // 0.7854 x 11600 mm2 in m2
      {"steel pipe SI", 2, 1, 0, 300, 280, 0.07, 0.7854_sp * 11600.0 / 1.0E6},
      {"circular precast", 1, 3, 0, 18, 10, 254.0, 0.7854_sp * (324.0 - 100.0)},
      {"square precast", 1, 3, 56.5, 0, 0, 199.5, 199.5},
      {"H-pile", 1, 6, 56.0, 0, 0, 15.5, 15.5},
      {"H-pile SI", 2, 6, 1422.0, 0, 0, 0.01, 0.01},
      {"timber", 1, 2, 0, 12, 5, 113.1, 0.7854_sp * 12.0 * 12.0},
      {"timber SI", 2, 2, 0, 300, 0, 0.07, 0.7854_sp * 300.0 * 300.0 / 1.0E6},
      {"monotube taper", 1, 7, 0, 8, 0, 50.3, 0.7854_sp * 64.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = make_fresh_state();
    s->run.unit_system = r.unit_system;
    s->pile.pile_type = r.pile_type;
    s->pile.shaft_inner_diameter = r.inner;
    s->pile.outer_diameter = 99.0;  // the converted form is not what counts
    s->run_own.pile_perimeter = r.perimeter;
    s->run_own.outer_diameter_as_read = r.outer;
    s->run_own.tip_area_as_read = r.tip_area;
    // For the H-pile 15.5 becomes 0.1076 here, so an area taken from this field instead of the
    // value as read would miss 15.5.
    s->pile.tip_area = r.tip_area / 144.0_sp;
    // No row expects an area of 1, so a derivation that left the field alone would fail.
    s->pile.constant_area = 1.0;
    derive_constant_area(*s);
    EXPECT_NEAR(s->pile.constant_area, r.area, 1.0E-12 * r.area);
  }
}

TEST(DerivedPileValues, ConstantAreaMatchesTheWorkedValues) {
  // The areas are written out as numbers instead of being rebuilt from the formula, and each
  // tolerance is half a unit of the last digit given.
  struct row {
    int unit_system;
    double outer;
    double inner;
    double area;
    double tolerance;
  };
  // 0.7854 x (144 - 132.25) = 9.228 in2; 0.7854 x 11600 / 1 000 000 = 0.0091106 m2.
  for (const row& r : {row{1, 12, 11.5, 9.228, 5.0E-4}, row{2, 300, 280, 0.0091106, 5.0E-8}}) {
    SCOPED_TRACE(r.unit_system);
    auto s = make_fresh_state();
    s->run.unit_system = r.unit_system;
    s->pile.pile_type = 1;
    s->pile.shaft_inner_diameter = r.inner;
    s->run_own.outer_diameter_as_read = r.outer;
    derive_constant_area(*s);
    EXPECT_NEAR(s->pile.constant_area, r.area, r.tolerance);
  }
}

TEST(DerivedPileValues, OtherAreaOptionsKeepTheInputArea) {
  for (int option : {1, 2, 3, -1}) {
    SCOPED_TRACE(option);
    auto s = make_fresh_state();
    s->run.unit_system = 1;
    s->pile.pile_type = 1;
    s->run_own.outer_diameter_as_read = 12.0;
    s->transfer.area_option = option;
    // Differs from what a 12 in pipe would be given by the formula, so a recalculation under a
    // nonzero option would show.
    s->pile.constant_area = 9.5;
    derive_constant_area(*s);
    EXPECT_DOUBLE_EQ(s->pile.constant_area, 9.5);
  }
}

TEST(DerivedPileValues, EmbeddedLengthAndRadiansComeFromTheValuesAsRead) {
  struct row {
    double total;
    double stickup;
    double degrees;
    double length;
    double radians;
  };
  const row rows[] = {
      {60, 5, 10, 55, 0.17453293},
      {60, 0, 0, 60, 0},
      {110, 10, -60, 100, -1.0471976},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.degrees);
    auto s = make_fresh_state();
    s->run_own.total_length_as_read = r.total;
    s->run_own.batter_degrees_as_read = r.degrees;
    // Both derivations overwrite these fields. Starting from them again, the second pass would
    // give 50 instead of 55 for the first row, and 0.003046 instead of 0.1745 rad.
    s->pile.pile_length = r.total;
    s->pile.batter_angle = r.degrees;
    s->pile.stickup_length = r.stickup;
    // Twice: the values do not accumulate.
    for (int k = 0; k < 2; ++k) {
      derive_embedded_length(*s);
      derive_batter_radians(*s);
    }
    EXPECT_DOUBLE_EQ(s->pile.pile_length, r.length);
    EXPECT_NEAR(s->pile.batter_angle, r.radians, 5.0E-8);
    // The factor is pi rounded to single precision. The looser check above would also pass with a
    // double-precision pi; this one tells them apart for nonzero angles.
    EXPECT_DOUBLE_EQ(s->pile.batter_angle, 3.1415927410125732 * r.degrees / 180.0);
  }
}

}  // namespace
}  // namespace korvu
