// The checks of the settlement analysis' input, made before the analysis
// passes so that a run the settlement analysis cannot handle writes nothing
// of the analysis.
#include <cstdio>
#include <string>

#include "engine/model/sp.h"
#include "engine/settlement/load_settlement_solver.h"
#include "engine/settlement/settlement.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

// Three checks run in turn on the state, and the first bad value ends them with an input_error
// built by reject. The segment count comes first because the area table check divides the pile by
// that count. Both use the solver's own geometry and count functions, so the limits tested here
// are those the solver meets.
constexpr int min_segments = 2;
constexpr int max_segments = max_tz_curves;  // one analysis curve per segment
constexpr int max_area_table_rows = max_pile_sections;

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// " ft" / " m" after a length of the input data file, " in" / " m" after a movement.
std::string length_unit(const engine_state& s) { return english_units(s) ? " ft" : " m"; }
std::string movement_unit(const engine_state& s) { return english_units(s) ? " in" : " m"; }

// "1 row", "3 rows".
std::string count_text(int count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Adds the input file name in front and the full stop behind, so callers pass a clause without
// one. It does not return, so code after a failed test may rely on the tested value.
[[noreturn]] void reject(const engine_state& s, const std::string& what) {
  throw input_error("input data file " + std::string(s.names.input_file_name.trimmed()) + ": " +
                    what + ".");
}

void check_segment_count(const engine_state& s) {
  const pile_description& pile = s.pile;
  // The interval is a divisor in settlement_segment_count, so it is tested before that call.
  if (s.run.print_interval < 1) {
    reject(s, "the print interval of the control record is " +
                  std::to_string(s.run.print_interval) + "; it must be at least 1");
  }
  if (!(pile.length_increment > 0.0_sp)) {
    reject(s, "the length increment of the options record is " +
                  number_text(pile.length_increment) + length_unit(s) +
                  "; it must be greater than 0");
  }
  // The small addend keeps a quotient just under a whole number from losing an increment:
  // 99.9999999 counts as 100.
  const double increments = pile.pile_length / pile.length_increment + 1.0E-6_sp;
  const std::string inputs = "the embedded pile length " + number_text(pile.pile_length) +
                             length_unit(s) + ", the length increment " +
                             number_text(pile.length_increment) + length_unit(s) +
                             " and the print interval " + std::to_string(s.run.print_interval);
  // Bounds the quotient before the segment count turns it into an int; the negated test also stops
  // NaN.
  if (!(increments < 1.0E6_sp)) {
    reject(s, inputs + " give more than " + std::to_string(max_segments) +
                  " load-transfer segments; the settlement analysis needs " +
                  std::to_string(min_segments) + " to " + std::to_string(max_segments));
  }
  // With 100 increments, a print interval of 5 gives 21 rows; an interval of 3 gives 34 and one
  // more for the last node, 35.
  const int n = settlement_segment_count(s);
  // The solver spaces its analysis curves by dividing by N - 1, so one segment is too few.
  if (n < min_segments || n > max_segments) {
    reject(s, inputs + " give " + count_text(n, "load-transfer segment") +
                  " (the printed rows of the capacity tables); the settlement analysis needs " +
                  std::to_string(min_segments) + " to " + std::to_string(max_segments));
  }
}

void check_tip_movements(const engine_state& s) {
  const load_transfer_input& in = s.transfer;
  // With the flag off the solver takes its default movements, so the count and values are not
  // looked at.
  if (in.user_tip_movement_flag <= 0) return;
  const int count = in.user_tip_movement_count;
  // Tested before the loop below, which uses the count as its index limit.
  if (count < 1 || count > max_load_steps) {
    reject(s, "the tip-movement group switches the user tip movements on with the count " +
                  std::to_string(count) + "; the count must be 1 to " +
                  std::to_string(max_load_steps));
  }
  for (int j = 1; j <= count; ++j) {
    const double w = in.user_tip_movement(j);
    if (!(w > 0.0_sp)) {
      reject(s, "tip movement " + std::to_string(j) + " of the tip-movement group is " +
                    number_text(w) + movement_unit(s) +
                    "; every tip movement must be greater than 0");
    }
  }
}

void check_area_table(const engine_state& s) {
  const load_transfer_input& in = s.transfer;
  // Below 2 the solver derives one constant section from the pile's areas or diameters and does
  // not read the table.
  if (in.area_option < 2) return;
  const int count = in.area_row_count;
  if (count < 2 || count > max_area_table_rows) {
    reject(s, "the area table of area option " + std::to_string(in.area_option) + " has " +
                  count_text(count, "row") + "; it needs 2 to " +
                  std::to_string(max_area_table_rows));
  }
  for (int j = 1; j <= count; ++j) {
    // The solver divides by area times modulus, so a zero area would leave the segment movement
    // undefined.
    if (!(in.area_value(j) > 0.0_sp)) {
      reject(s, "the area of row " + std::to_string(j) + " of the area table is " +
                    number_text(in.area_value(j)) + "; every area must be greater than 0");
    }
    if (j == 1) continue;
    // Distances 0, 40, 40, 100 pass; 0, 0, 40 stop at row 2 and 0, 40, 30 at row 3.
    const double previous = in.area_distance(j - 1);
    const double distance = in.area_distance(j);
    // Equal distances mark a change of section; only the first two rows
    // must differ, since the line through them extends above the first row.
    if (!(distance >= previous) || (j == 2 && !(distance > previous))) {
      reject(s, "the distance " + number_text(distance) + length_unit(s) + " of row " +
                    std::to_string(j) + " of the area table does not lie beyond the distance " +
                    number_text(previous) + length_unit(s) + " of the row before it");
    }
  }
  // The lowest segment's mid-point, x = TL - dl / 2 from the head, as the
  // solver computes it in its own units.
  const segment_geometry g = settlement_geometry(s, settlement_segment_count(s));
  const double last = in.area_distance(count);
  const double reach = english_units(s) ? last * 12.0_sp : last;
  // Segment 1 lies at the tip, so its mid-point is the farthest from the head and covers the
  // others. For 100 ft in 50 segments, TL is 1200 in and dl 24 in, giving 1188 in: a table ending
  // at 99 ft passes, one ending at 98 ft does not.
  const double needed = segment_midpoint_distance(g, 1);
  if (!(reach >= needed)) {
    // Back to the units of the data file, so that both lengths in the message compare directly.
    const double needed_record = english_units(s) ? needed / 12.0_sp : needed;
    reject(s, "the last distance " + number_text(last) + length_unit(s) +
                  " of the area table does not reach the mid-point of the lowest pile segment, " +
                  number_text(needed_record) + length_unit(s) + " from the pile head");
  }
}

}  // namespace

void check_load_transfer_input(engine_state& s) {
  check_segment_count(s);
  check_tip_movements(s);
  check_area_table(s);
}

}  // namespace korvu
