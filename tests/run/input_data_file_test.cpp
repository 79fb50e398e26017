#include "engine/run/input_data_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/sp.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {
namespace {

// A small English input: a steel pipe in four soil rows (two sand rows, then
// two clay rows below the water table), every optional group switched off.
std::vector<std::string> english_lines() {
  return {
      "SAMPLE PILE",                                                // 1 title
      "A. DESIGNER",                                                // 2
      "JOB 42",                                                     // 3
      "1 5 4 0",                                                    // 4 units, interval, rows, end
      "0 144 12 11.5 29000000 60 5",                                // 5 pile
      "0 0 0",                                                      // 6 enhanced end, batter
      "0 1 1 0 4 0 0",                                              // 7 options
      "1 0 0 1 0 0 0 0 0",                                          // 8 method flags
      "80 9.5",                                                     // 9 profile bottom, area
      "0 1 0.8 120 30 0",                                           // 10 row 1
      "2000 40000 0 25 0 -1 0 0 0 1 1 0 0 0",                       // 11
      "10 1 0.8 110 32 0",                                          // 12 row 2
      "2000 40000 0 30 7 -1 0 0 0 1 1 0 0 0",                       // 13
      "10 2 0 60 0 0",                                              // 14 row 3
      "0 0 1500 900 0 -1 0 0 0 1 1 0 0.3 0.9",                      // 15
      "80 2 0 58 0 0",                                              // 16 row 4
      "1000 9000 2000 1000 5 20 150000 500 9000 0.8 0.7 1 25 0.8",  // 17
      "0",                                                          // 18 verification depths
      "0 1.0",                                                      // 19 loading
      "0 0 0",                                                      // 20 clay, plug, long pile
      "0 0",                                                        // 21 area table
      "0 0",                                                        // 22 critical depth
      "0",                                                          // 23 t-z multipliers
      "0",                                                          // 24 tip movements
      "0",                                                          // 25 q-w factors
  };
}

// Every line gets a newline, the last one included, so a replacement text must not end with one of
// its own.
std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines with line `number` (1-based) replaced by `text` (which may hold
// several lines).
std::vector<std::string> with_line(std::vector<std::string> lines, int number, std::string text) {
  // The list is a copy, so the caller's lines stay as they were. A replacement of several lines
  // still fills one place in it: later calls go on using the sample's numbers, although the
  // following lines move down in the joined text. A number of 0 or beyond the list makes at()
  // throw.
  lines.at(static_cast<std::size_t>(number - 1)) = std::move(text);
  return lines;
}

// Does not reset the state, so a second call shows what a new reading replaces and what it keeps.
// The file name and description given here come back at the start of the error messages.
void read_text_into(engine_state& s, const std::string& text) {
  input_file in;
  in.open_text(text, "pile.dat", "input data file");
  read_input_data_file(s, in);
}

std::unique_ptr<engine_state> read_lines(const std::vector<std::string>& lines) {
  auto s = make_fresh_state();
  // The reader sets this depth only when it finds a light soil row. A start value far below the
  // sample's 80 ft profile stays recognisable when no row qualifies.
  s->run.water_table_depth = 99999.0_sp;
  read_text_into(*s, join(lines));
  return s;
}

TEST(InputDataFile, ReadsAndConvertsTheEnglishPile) {
  auto s = read_lines(english_lines());
  const pile_description& p = s->pile;
  EXPECT_EQ(s->names.title_lines(1).trimmed(), "SAMPLE PILE");
  EXPECT_EQ(s->names.title_lines(3).view().size(), 255u);
  EXPECT_EQ(s->run.unit_system, 1);
  EXPECT_EQ(s->run.print_interval, 5);
  EXPECT_EQ(s->soil.soil_row_count, 4);
  EXPECT_DOUBLE_EQ(p.tip_area, 1.0);  // 144 in2
  EXPECT_DOUBLE_EQ(p.outer_diameter, 12.0);
  EXPECT_DOUBLE_EQ(p.shaft_inner_diameter, 11.5);
  // No enhanced end: the shaft's inner diameter, the total length less 1.0E-7.
  EXPECT_DOUBLE_EQ(p.end_inner_diameter, 11.5);
  EXPECT_DOUBLE_EQ(p.enhanced_end_length, 60.0 - 1.0E-7_sp);
  EXPECT_DOUBLE_EQ(p.pile_length, 60.0);
  EXPECT_DOUBLE_EQ(p.constant_area, 9.5);
  EXPECT_EQ(s->run.method_flags(flag::fhwa), 1);
  EXPECT_EQ(s->run.method_flags(flag::api), 1);
  EXPECT_EQ(s->run.method_flags(flag::usace), 0);
  EXPECT_EQ(s->run.tz_method, 4);
  EXPECT_DOUBLE_EQ(s->soil.soil_profile_bottom, 80.0);
  // The values as read are kept beside the converted ones: the tip area is 144 here and 1 in the
  // pile description. Later derivations start from these, so the reader must not store converted
  // numbers in them.
  EXPECT_DOUBLE_EQ(s->run_own.total_length_as_read, 60.0);
  EXPECT_DOUBLE_EQ(s->run_own.outer_diameter_as_read, 12.0);
  EXPECT_DOUBLE_EQ(s->run_own.tip_area_as_read, 144.0);
  EXPECT_DOUBLE_EQ(s->run_own.pile_perimeter, 0.0);
}

TEST(InputDataFile, ConvertsTheSoilRowsAndMarksMissingLimits) {
  auto s = read_lines(english_lines());
  const soil_table& t = s->soil;
  // Sand row: the blow count read in column 9 moves to column 10.
  EXPECT_DOUBLE_EQ(t.soil_props(1, soil_su_remolded), 0.0);
  EXPECT_DOUBLE_EQ(t.soil_props(1, soil_blow_count), 25.0);
  EXPECT_DOUBLE_EQ(t.soil_props(2, soil_blow_count), 30.0);   // the 7 given in column 10 is dropped
  EXPECT_DOUBLE_EQ(t.soil_props(1, soil_max_friction), 2.0);  // 2000 psf
  EXPECT_DOUBLE_EQ(t.soil_props(1, soil_max_bearing), 40.0);
  EXPECT_EQ(t.no_friction_limit_flag(1), 0);
  // Clay row without limits.
  EXPECT_DOUBLE_EQ(t.soil_props(3, soil_su), 1.5);
  EXPECT_DOUBLE_EQ(t.soil_props(3, soil_su_remolded), 0.9);
  // A limit given as 0 means that there is none. It is stored as a very large number together with
  // a flag, since a stored 0 would read as no resistance at all.
  EXPECT_DOUBLE_EQ(t.soil_props(3, soil_max_friction), 9999999.0);
  EXPECT_DOUBLE_EQ(t.soil_props(3, soil_max_bearing), 9999999.0);
  EXPECT_EQ(t.no_friction_limit_flag(3), 1);
  EXPECT_EQ(t.no_bearing_limit_flag(3), 1);
  // A clay row keeps columns 9 and 10; columns 12 to 14 and 18 keep their units.
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_su_remolded), 1.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_blow_count), 5.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_qc), 150000.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_user_friction), 500.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_tz_peak_movement), 25.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_tz_residual_ratio), 0.8);
  EXPECT_DOUBLE_EQ(t.soil_depth(4), 80.0);
  // Unit weights 120, 110, 60, 58 pcf at 0, 10, 10, 80 ft: the third row.
  EXPECT_DOUBLE_EQ(s->run.water_table_depth, 10.0);
}

TEST(InputDataFile, LimitFlagsAreSetAnewForEveryRow) {
  // This first reading sets both flags of row 3 to 1. The reader must also clear them, or the
  // limits 3000 and 50000 of the second text would be stored beside flags that still say there are
  // none.
  auto s = read_lines(english_lines());
  // The same state reads a file whose third row now has its limits.
  read_text_into(
      *s, join(with_line(english_lines(), 15, "3000 50000 1500 900 0 -1 0 0 0 1 1 0 0.3 0.9")));
  EXPECT_EQ(s->soil.no_friction_limit_flag(3), 0);
  EXPECT_EQ(s->soil.no_bearing_limit_flag(3), 0);
  EXPECT_DOUBLE_EQ(s->soil.soil_props(3, soil_max_friction), 3.0);
}

TEST(InputDataFile, NoLightRowLeavesTheWaterTableUnset) {
  // In English units a row is light when its unit weight is strictly below 75 pcf. With 120, 110,
  // 100 and 75 no row qualifies, and the depth set before the reading remains.
  auto lines = with_line(english_lines(), 14, "10 2 0 100 0 0");
  lines = with_line(lines, 16, "80 2 0 75 0 0");  // 75 is not below 75
  auto s = read_lines(lines);
  EXPECT_DOUBLE_EQ(s->run.water_table_depth, 99999.0);
}

TEST(InputDataFile, SiUnitsConvertOnlyTheTzPeakMovement) {
  // Strengths and limits that English input divides by 1000 stay as given here, so 2000 remains
  // 2000, while the t-z peak movement of 25 becomes 0.025. The bound for a light row is 12 instead
  // of 75: 12 at row 2 does not count, 11.9 at row 3 does, and its depth of 3 becomes the water
  // table.
  auto lines = with_line(english_lines(), 4, "2 5 4 0");
  lines = with_line(lines, 5, "0 0.09 300 280 200000000 20 1");
  lines = with_line(lines, 10, "0 1 0.8 19 30 0");
  lines = with_line(lines, 12, "3 1 0.8 12 32 0");  // 12 is not below 12
  lines = with_line(lines, 14, "3 2 0 11.9 0 0");
  auto s = read_lines(lines);
  const soil_table& t = s->soil;
  EXPECT_DOUBLE_EQ(s->pile.tip_area, 0.09);
  EXPECT_DOUBLE_EQ(s->pile.outer_diameter, 300.0);
  EXPECT_DOUBLE_EQ(t.soil_props(1, soil_max_friction), 2000.0);
  EXPECT_DOUBLE_EQ(t.soil_props(3, soil_su), 1500.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_su_remolded), 1000.0);
  EXPECT_DOUBLE_EQ(t.soil_props(4, soil_tz_peak_movement), 25.0 / 1000.0_sp);
  EXPECT_DOUBLE_EQ(t.soil_props(1, soil_blow_count), 25.0);
  EXPECT_EQ(t.no_friction_limit_flag(3), 1);
  EXPECT_DOUBLE_EQ(s->run.water_table_depth, 3.0);
}

TEST(InputDataFile, NonCircularPileTakesItsDiameterFromThePerimeter) {
  // With a positive perimeter the outer diameter of 0 is accepted, whereas a circular pile with 0
  // is rejected. The equivalent diameter, 37.7 / 3.1416 = 12.0003 in, goes into the pile
  // description only; the as-read field keeps the 0.
  auto s = read_lines(with_line(english_lines(), 5, "37.7 15.5 0 0 29000000 60 5"));
  // The exact check ties the divisor to 3.1416. Pi itself would give 12.00028 instead of 12.00025
  // and still pass the looser check that follows.
  EXPECT_DOUBLE_EQ(s->pile.outer_diameter, 37.7 / 3.1416_sp);
  EXPECT_NEAR(s->pile.outer_diameter, 12.0, 1.0E-3);
  EXPECT_DOUBLE_EQ(s->pile.shaft_inner_diameter, 0.0);
  EXPECT_DOUBLE_EQ(s->pile.end_inner_diameter, 0.0);
  EXPECT_DOUBLE_EQ(s->pile.tip_area, 15.5 / 144.0_sp);
  EXPECT_DOUBLE_EQ(s->run_own.pile_perimeter, 37.7);
  EXPECT_DOUBLE_EQ(s->run_own.outer_diameter_as_read, 0.0);
  EXPECT_DOUBLE_EQ(s->run_own.tip_area_as_read, 15.5);
}

TEST(InputDataFile, EnhancedEndIsKeptFromTheThreshold) {
  struct row {
    const char* line;
    double length;
    double inner;
  };
  // The threshold is inclusive: 0.00001 is kept as a length, 0.000009 counts as no enhanced end.
  // In the latter case the end section takes the shaft's inner diameter of 11.5 and a length just
  // short of the whole pile. The 30 in the last row exceeds the 12 in outer diameter and would be
  // rejected if the length were kept.
  const row rows[] = {
      {"0.00001 10 5", 0.00001, 10.0},
      {"8 10 5", 8.0, 10.0},
      {"0.000009 10 5", 60.0 - 1.0E-7_sp, 11.5},
      // Without an enhanced end its inner diameter is not used: not checked.
      {"0 30 5", 60.0 - 1.0E-7_sp, 11.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    auto s = read_lines(with_line(english_lines(), 6, r.line));
    EXPECT_DOUBLE_EQ(s->pile.enhanced_end_length, r.length);
    EXPECT_DOUBLE_EQ(s->pile.end_inner_diameter, r.inner);
    // Reading stores the angle unconverted in both fields; the change to radians is a separate
    // derivation that starts from the as-read one.
    EXPECT_DOUBLE_EQ(s->pile.batter_angle, 5.0);  // still degrees
    EXPECT_DOUBLE_EQ(s->run_own.batter_degrees_as_read, 5.0);
  }
}

TEST(InputDataFile, ReadsTheOptionalGroupsWhenSwitchedOn) {
  auto lines = english_lines();
  lines = with_line(lines, 18, "1\n2\n12.5\n40");
  lines = with_line(lines, 19, "1 0.7");
  // The area table has no separate switch: the row count and the area option share its first line,
  // and a count of 0 means that no rows follow.
  lines = with_line(lines, 21, "2 2\n0 10.5\n60 8.25");
  lines = with_line(lines, 22, "2 25");
  // A multiplier row holds the depth, the load factor and the movement factor, in this order: at
  // depth 80 the load is halved and the movement doubled.
  lines = with_line(lines, 23, "1\n2\n0 1.0 1.0\n80 0.5 2.0");
  lines = with_line(lines, 24, "1\n3\n0.01\n0.1\n1.0");
  lines = with_line(lines, 25, "1\n1.2 0.8");
  auto s = read_lines(lines);
  const load_transfer_input& x = s->transfer;
  EXPECT_EQ(x.tz_print_count, 2);
  EXPECT_DOUBLE_EQ(x.tz_print_depth(2), 40.0);
  EXPECT_EQ(s->run.load_type, 1);
  EXPECT_DOUBLE_EQ(s->run.tension_factor, 0.7);
  EXPECT_EQ(x.area_row_count, 2);
  EXPECT_EQ(x.area_option, 2);
  EXPECT_DOUBLE_EQ(x.area_value(2), 8.25);
  EXPECT_EQ(s->run.critical_depth_option, 2);
  EXPECT_DOUBLE_EQ(s->run.critical_depth, 25.0);
  EXPECT_EQ(x.tz_mod_flag, 1);
  EXPECT_EQ(x.tz_mod_count, 2);
  EXPECT_DOUBLE_EQ(x.tz_mod_movement_factor(2), 2.0);
  EXPECT_EQ(x.user_tip_movement_flag, 1);
  EXPECT_EQ(x.user_tip_movement_count, 3);
  EXPECT_DOUBLE_EQ(x.user_tip_movement(3), 1.0);
  EXPECT_EQ(x.qw_mod_flag, 1);
  EXPECT_DOUBLE_EQ(x.qw_load_factor, 1.2);
  EXPECT_DOUBLE_EQ(x.qw_movement_factor, 0.8);
}

TEST(InputDataFile, UnreadGroupsKeepTheValuesOfTheCallBefore) {
  auto lines = english_lines();
  lines = with_line(lines, 18, "1\n1\n12.5");
  lines = with_line(lines, 23, "1\n2\n0 1.0 1.0\n80 0.5 2.0");
  lines = with_line(lines, 24, "1\n1\n0.5");
  lines = with_line(lines, 25, "1\n1.2 0.8");
  auto s = read_lines(lines);
  // The second text has these groups switched off, so whatever is still found afterwards comes
  // from the first reading.
  read_text_into(*s, join(english_lines()));
  const load_transfer_input& x = s->transfer;
  EXPECT_EQ(x.tz_print_count, 0);  // set in every call
  EXPECT_EQ(x.tz_mod_flag, 0);
  // The flag is 0 while the count and the factors of the earlier table remain, so the count alone
  // does not tell whether multipliers are in use.
  EXPECT_EQ(x.tz_mod_count, 2);
  EXPECT_DOUBLE_EQ(x.tz_mod_load_factor(2), 0.5);
  EXPECT_EQ(x.user_tip_movement_count, 1);
  EXPECT_DOUBLE_EQ(x.user_tip_movement(1), 0.5);
  EXPECT_DOUBLE_EQ(x.qw_load_factor, 1.2);
}

TEST(InputDataFile, MultiplierTableOfOneRowHasNoRowsAndMeansNoMultipliers) {
  struct row {
    const char* group;
    int count;
  };
  // With a count of 1 or 0 no multiplier rows follow in the file, and the stored flag becomes 0
  // although the file gives 1.
  for (const row& r : {row{"1\n1", 1}, row{"1\n0", 0}}) {
    SCOPED_TRACE(r.group);
    // A call before this one left a table of two rows.
    auto s = read_lines(with_line(english_lines(), 23, "1\n2\n0 0.5 3.0\n80 0.5 3.0"));
    // The next line is the tip-movement group, not a multiplier row.
    auto lines = with_line(english_lines(), 23, r.group);
    // A reader that expected one multiplier row would take the first 1 of this group as its
    // beginning. The tip-movement flag and the value 0.25 checked below arrive only if it does
    // not.
    lines = with_line(lines, 24, "1\n1\n0.25");
    read_text_into(*s, join(lines));
    EXPECT_EQ(s->transfer.tz_mod_count, r.count);
    EXPECT_EQ(s->transfer.tz_mod_flag, 0);
    EXPECT_DOUBLE_EQ(s->transfer.tz_mod_load_factor(1), 0.5);  // kept, but not applied
    EXPECT_EQ(s->transfer.user_tip_movement_flag, 1);
    EXPECT_DOUBLE_EQ(s->transfer.user_tip_movement(1), 0.25);
    // The load-transfer analysis leaves its curves as they are.
    s->settlement_own.curves.tz_max_friction(1) = 4.0;
    // The curve is built from a maximum friction of 4.0. If the load factor of 0.5 kept from the
    // earlier table were applied, the load transfer checked below would be 2.0.
    generate_tz_curve_sand(*s, 1, 0.1);
    apply_tz_multipliers(*s, 1, 240.0);
    EXPECT_DOUBLE_EQ(s->settlement_own.curves.tz_load_transfer(10, 1), 4.0);
  }
}

TEST(InputDataFile, GroupsMayRunOverLinesAndIgnoreTrailingValues) {
  auto lines = with_line(english_lines(), 4, "1 5 4 0 99 trailing words");
  // The seven pile values are spread over three lines, with commas as well as blanks between them.
  // The extra 7 must be dropped with the rest of its line: left over, it would be taken as the
  // enhanced end length of the next group, and the check for 60 - 1.0E-7 would fail.
  lines = with_line(lines, 5, "0 144 12\n11.5, 29000000,\n60 5 7");
  auto s = read_lines(lines);
  EXPECT_EQ(s->pile.pile_end_closed, 0);
  EXPECT_DOUBLE_EQ(s->pile.shaft_inner_diameter, 11.5);
  EXPECT_DOUBLE_EQ(s->pile.stickup_length, 5.0);
  EXPECT_DOUBLE_EQ(s->pile.enhanced_end_length, 60.0 - 1.0E-7_sp);
  EXPECT_DOUBLE_EQ(s->soil.soil_depth(4), 80.0);
}

TEST(InputDataFile, RejectsValuesTheRunCannotUse) {
  struct row {
    int line;                     // line replaced
    const char* text;             // its new text
    int error_line;               // line the message names
    const char* fragment;         // what the message says about the value
    const char* units = nullptr;  // line 4 when not the English one
  };
  const row rows[] = {
      {4, "3 5 4 0", 4, "unit system 3 is neither 1 (English) nor 2 (SI)"},
      {4, "0 5 4 0", 4, "unit system 0"},
      {4, "1 0 4 0", 4, "print interval 0 is below 1"},
      {4, "1 5 82 0", 4, "soil row count 82 exceeds the 80 soil rows"},
      {4, "1 5 3 0", 4, "soil row count 3 is not an even number of at least 2"},
      {4, "1 5 0 0", 4, "soil row count 0 is not an even number"},
      {5, "0 144 0 0 29000000 60 5", 5, "outer diameter 0 is not greater than 0"},
      {5, "-12 144 12 11.5 29000000 60 5", 5, "pile perimeter -12 is neither 0"},
      {5, "1e-11 144 12 11.5 29000000 60 5", 5,
       "pile perimeter 1e-11 is neither 0 (circular pile) nor greater than 1.0E-10"},
      {5, "0 144 12 -1 29000000 60 5", 5, "inner diameter -1 is negative"},
      {5, "0 144 12 12 29000000 60 5", 5,
       "inner diameter 12 is not smaller than the outer diameter 12"},
      {5, "0 144 12 11.5 0 60 5", 5, "modulus of elasticity 0 is not greater than 0"},
      {5, "0 144 12 11.5 -1 60 5", 5, "modulus of elasticity -1"},
      {6, "0 0 90", 6, "batter angle 90 degrees is not smaller than 90 degrees"},
      {6, "0 0 -95", 6, "batter angle -95 degrees"},
      {6, "10 12.5 0", 6,
       "inner diameter of the enhanced end section 12.5 is not smaller than the outer diameter 12"},
      {6, "10 -2 0", 6, "inner diameter of the enhanced end section -2 is negative"},
      {7, "0 0 1 0 4 0 0", 7, "length increment 0 is not greater than 0"},
      {7, "0 -0.5 1 0 4 0 0", 7, "length increment -0.5"},
      {7, "0 1 0 0 4 0 0", 7, "pile type 0 is outside 1 to 7"},
      {7, "0 1 8 0 4 0 0", 7, "pile type 8 is outside 1 to 7"},
      {7, "0 1 1 0 0 0 0", 7, "load-transfer method 0 is outside 1 to 9"},
      {7, "0 1 1 0 10 0 0", 7, "load-transfer method 10"},
      // D = 12 in, total length 60 ft: the diameter reaches 0 above the tip
      // from a taper of about 0.4775 degrees on, whatever the pile type.
      {7, "0 1 1 0.5 4 0 0", 7,
       "taper angle 0.5 degrees narrows the pile to nothing within its length: the diameter at "
       "the pile tip would be -0.5643 in (12 in at the head, total length 60 ft)"},
      {7, "0 1 5 2 4 0 0", 7, "taper angle 2 degrees"},
      // In SI the same numbers are 12 mm and 60 m.
      {7, "0 1 5 0.05 4 0 0", 7,
       "the diameter at the pile tip would be -92.7 mm (12 mm at the head, total length 60 m)",
       "2 5 4 0"},
      {10, "0 4 0.8 120 30 0", 10,
       "soil type code 4 of soil row 1 is not 1 (sand), 2 (clay) or 3 (silt)"},
      {14, "10 1.5 0 60 0 0", 14, "soil type code 1.5 of soil row 3"},
      {16, "80 0 0 58 0 0", 16, "soil type code 0 of soil row 4"},
      {10, "2 1 0.8 120 30 0", 10, "depth 2 of the first soil row lies below the ground surface"},
      {18, "1\n101", 19, "verification depth count 101 exceeds the 100 depths"},
      {20, "2 0 0", 20, "clay drainage option 2 is neither 0 nor 1"},
      {21, "101 2", 21, "area table row count 101 exceeds the 100 rows"},
      {23, "2", 23, "t-z multiplier flag 2 is neither 0 nor 1"},
      {23, "-1", 23, "t-z multiplier flag -1"},
      {23, "1\n101", 24, "t-z multiplier row count 101 exceeds the 100 rows"},
      {23, "1\n3\n0 1 1\n80 0.5 2\n40 1 1", 27,
       "depth 40 of t-z multiplier row 3 lies above the depth 80 of the row before it"},
      {24, "2", 24, "tip movement flag 2 is neither 0 nor 1"},
      {24, "1\n21", 25, "tip movement count 21 exceeds the 20 load steps"},
      {25, "3", 25, "q-w factor flag 3 is neither 0 nor 1"},
      // Values no pile or soil can have.
      {5, "0 144 12 11.5 4.9e-324 60 5", 5,
       "modulus of elasticity 4.940656458e-324 is not a normal positive number"},
      {5, "0 144 12 11.5 29000000 60 -1", 5, "stick-up length -1 is negative"},
      {5, "0 144 12 11.5 29000000 60 60", 5,
       "total pile length 60 is not longer than the stick-up length 60: the pile has no embedded "
       "length"},
      {5, "0 144 12 11.5 29000000 50 60", 5,
       "total pile length 50 is not longer than the stick-up length 60"},
      {12, "10 1 0.8 -1 32 0", 12, "unit weight -1 of soil row 2 is negative"},
      {10, "0 1 0.8 120 -0.5 0", 10, "friction angle -0.5 degrees of soil row 1 is negative"},
      {12, "10 1 0.8 110 90 0", 12,
       "friction angle 90 degrees of soil row 2 is not below 90 degrees"},
      {14, "9.99 2 0 60 0 0", 14,
       "depth 9.99 of soil row 3 lies above the depth 10 of the row before it"},
      {16, "-80 2 0 58 0 0", 16, "depth -80 of soil row 4 lies above the depth 10"},
      // A CPT method feeds the load transfer only when the CPT methods run.
      {7, "0 1 1 0 7 0 0", 7,
       "load-transfer method 7 names a method that does not run, because the CPT methods are not "
       "switched on (CPT switch 0)"},
      {7, "0 1 1 0 9 2 0", 7, "load-transfer method 9 names a method that does not run"},
      // An area table the pile stiffness is built from, row by row.
      {21, "1 2\n0 9", 21,
       "area table row count 1 of area option 2 is outside 2 to 50, the rows the pile stiffness "
       "is built from"},
      {21, "-1 3", 21, "area table row count -1 of area option 3 is outside 2 to 50"},
      {21, "51 2", 21, "area table row count 51 of area option 2 is outside 2 to 50"},
      {21, "3 2\n0 9\n10 0\n20 9", 23, "area 0 of area table row 2 is not greater than 0"},
      {21, "3 2\n0 9\n15 9\n12 9", 24,
       "distance 12 of area table row 3 does not lie beyond the distance 15 of the row before it"},
      {21, "2 2\n0 9\n0 9", 23,
       "distance 0 of area table row 2 does not lie beyond the distance 0 of the row before it"},
      // User tip movements switched on.
      {24, "1\n0", 25, "tip movement count 0 is below 1, and the tip movements are switched on"},
      {24, "1\n-2", 25, "tip movement count -2 is below 1"},
      {24, "1\n2\n0.1\n-0.5", 27,
       "tip movement 2 is -0.5; the tip movements must be greater than 0"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    auto s = make_fresh_state();
    s->run.water_table_depth = 99999.0_sp;
    try {
      auto lines = with_line(english_lines(), r.line, r.text);
      if (r.units != nullptr) lines = with_line(lines, 4, r.units);
      read_text_into(*s, join(lines));
      ADD_FAILURE() << "not rejected";
    } catch (const input_error& e) {
      const std::string message = e.what();
      EXPECT_NE(
          message.find("input data file pile.dat, line " + std::to_string(r.error_line) + ": "),
          std::string::npos)
          << message;
      EXPECT_NE(message.find(r.fragment), std::string::npos) << message;
    }
  }
}

TEST(InputDataFile, AcceptsTheLimitsOfTheRanges) {
  auto lines = with_line(english_lines(), 6, "0 0 -89.9");
  lines = with_line(lines, 5, "0 144 12 11.5 2.3e-308 60 0");  // the smallest normal modulus
  lines = with_line(lines, 12, "10 1 0.8 110 89.99 0");
  lines = with_line(lines, 7, "0 0.5 7 0 9 1 1");
  // Two multiplier rows at one depth: a step in the factors.
  lines = with_line(lines, 23, "1\n3\n0 1 1\n20 0.5 2\n20 0.8 1.5");
  std::string movements;
  for (int j = 1; j <= 20; ++j) movements += std::to_string(j) + "\n";
  lines = with_line(lines, 24, "1\n20\n" + movements.substr(0, movements.size() - 1));
  auto s = read_lines(lines);
  EXPECT_EQ(s->pile.pile_type, 7);
  EXPECT_EQ(s->run.tz_method, 9);
  EXPECT_DOUBLE_EQ(s->pile.stickup_length, 0.0);
  EXPECT_DOUBLE_EQ(s->soil.soil_props(2, soil_friction_angle), 89.99);
  EXPECT_DOUBLE_EQ(s->transfer.user_tip_movement(20), 20.0);
  EXPECT_EQ(s->transfer.tz_mod_flag, 1);
  EXPECT_DOUBLE_EQ(s->transfer.tz_mod_load_factor(3), 0.8);
}

// What has a meaning in the file format is read as given: counts of 0 or
// less (no rows), a blow count of 0 or less (none), a negative plasticity
// index (not given), a cone resistance below 1.0E-5 (not given), an area
// table that area option 0 or 1 does not use, a change of section.
TEST(InputDataFile, KeepsWhatTheFileFormatGivesAMeaning) {
  auto lines = with_line(english_lines(), 11, "2000 40000 0 -3 0 -5 -100 0 0 1 1 0 0 0");
  lines = with_line(lines, 10, "0 1 0.8 0 0 0");   // unit weight 0, friction angle 0
  lines = with_line(lines, 18, "1\n-1");           // verification depths: count -1
  lines = with_line(lines, 21, "2 1\n5 0\n0 -2");  // area option 1: rows not used
  lines = with_line(lines, 23, "1\n-3");           // t-z multipliers: count -3
  auto s = read_lines(lines);
  EXPECT_DOUBLE_EQ(s->soil.soil_props(1, soil_blow_count), -3.0);
  EXPECT_DOUBLE_EQ(s->soil.soil_props(1, soil_pi), -5.0);
  EXPECT_DOUBLE_EQ(s->soil.soil_props(1, soil_qc), -100.0);
  EXPECT_DOUBLE_EQ(s->soil.soil_props(1, soil_unit_weight), 0.0);
  EXPECT_EQ(s->transfer.tz_print_count, -1);
  EXPECT_EQ(s->transfer.area_row_count, 2);
  EXPECT_EQ(s->transfer.tz_mod_flag, 0);

  auto sections = with_line(english_lines(), 21, "4 2\n0 9\n10 9\n10 8\n80 8");
  EXPECT_DOUBLE_EQ(read_lines(sections)->transfer.area_value(4), 8.0);
  auto no_area_rows = with_line(english_lines(), 21, "-4 0");
  EXPECT_EQ(read_lines(no_area_rows)->transfer.area_row_count, -4);
  // The CPT switch on: a CPT method may feed the load transfer.
  EXPECT_EQ(read_lines(with_line(english_lines(), 7, "0 1 1 0 8 1 0"))->run.tz_method, 8);
}

// A taper that leaves the pile tip a diameter, and one that widens the pile,
// are read as given (D = 12 in or mm, total length 60 ft or m).
TEST(InputDataFile, AcceptsATaperThatLeavesTheTipADiameter) {
  struct row {
    const char* units;
    const char* options;
    double taper_angle;
  };
  // A taper of 0.47 degrees takes about 11.81 in off the 12 in and leaves some 0.19 in at the tip.
  // In SI, 0.005 degrees over 60 m takes off about 10.5 of the 12 mm. The negative angle widens
  // the pile, so no lower bound applies to it.
  const row rows[] = {
      {"1 5 4 0", "0 1 5 0.47 4 0 0", 0.47},
      {"1 5 4 0", "0 1 1 -3 4 0 0", -3.0},
      {"2 5 4 0", "0 1 5 0.005 4 0 0", 0.005},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.options);
    auto s = read_lines(with_line(with_line(english_lines(), 4, r.units), 7, r.options));
    EXPECT_DOUBLE_EQ(s->pile.taper_angle, r.taper_angle);
  }
}

TEST(InputDataFile, FileEndingInsideAGroupIsAnInputError) {
  auto lines = english_lines();
  // The text stops after the first of the two lines of soil row 4, so the fourteen values of the
  // second are missing.
  lines.resize(16);
  auto s = make_fresh_state();
  // The early end must surface as the same exception type as an unusable value, so that a caller
  // can handle both in one place.
  EXPECT_THROW(read_text_into(*s, join(lines)), input_error);
}

}  // namespace
}  // namespace korvu
