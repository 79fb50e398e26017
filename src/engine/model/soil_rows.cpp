/*
 * Builds the message text for a sublayer by searching the soil table from its top depth, then
 * joining the row pair found with formatted depths and their unit.
 */
#include "engine/model/soil_rows.h"

#include <cstdio>

#include "engine/model/sp.h"

namespace korvu {

std::string show_length(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string show_value(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

const char* length_unit_text(const engine_state& s) {
  return s.run.unit_system == 1 ? " ft" : " m";
}

int soil_row_above(const soil_table& t, int from, double top) {
  // The result is never above the starting row; with depths 0, 10, 10, 20 and top 10, a search
  // from row 1 returns 3.
  int r = from;
  while (r + 1 < t.soil_row_count && t.soil_depth(r + 1) - top <= 1.0E-6_sp) ++r;
  return r;
}

std::string sublayer_in_soil_rows(const engine_state& s, int i) {
  const int r = soil_row_above(s.soil, 1, s.sub.sublayer_top(i));
  return "the sublayer from " + show_length(s.sub.sublayer_top(i)) + " to " +
         show_length(s.sub.sublayer_bottom(i)) + length_unit_text(s) + " (soil rows " +
         std::to_string(r) + " and " + std::to_string(r + 1) + ")";
}

}  // namespace korvu
