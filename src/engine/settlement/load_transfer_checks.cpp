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

constexpr int min_segments = 2;
constexpr int max_segments = max_tz_curves;  // one analysis curve per segment

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// " ft" / " m" after a length of the input data file.
std::string length_unit(const engine_state& s) { return english_units(s) ? " ft" : " m"; }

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

// The reader has checked the rows of the table (count, areas, order).
void check_area_table(const engine_state& s) {
  const load_transfer_input& in = s.transfer;
  if (in.area_option < 2) return;
  const int count = in.area_row_count;
  // The lowest segment's mid-point, x = TL - dl / 2 from the head, as the
  // solver computes it in its own units.
  const segment_geometry g = settlement_geometry(s, settlement_segment_count(s));
  const double last = in.area_distance(count);
  const double reach = english_units(s) ? last * 12.0_sp : last;
  const double needed = segment_midpoint_distance(g, 1);
  if (!(reach >= needed)) {
    const double needed_record = english_units(s) ? needed / 12.0_sp : needed;
    reject(s, "the last distance " + number_text(last) + length_unit(s) +
                  " of the area table does not reach the mid-point of the lowest pile segment, " +
                  number_text(needed_record) + length_unit(s) + " from the pile head");
  }
}

}  // namespace

void check_load_transfer_input(engine_state& s) {
  check_segment_count(s);
  check_area_table(s);
}

}  // namespace korvu
