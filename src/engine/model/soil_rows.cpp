#include "engine/model/soil_rows.h"

#include <cstdio>

#include "engine/model/sp.h"

namespace korvu {
namespace {

// A depth as the input gives it (0.005, not 0.01).
std::string show_depth(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

int soil_row_above(const soil_table& t, int from, double top) {
  int r = from;
  while (r + 1 < t.soil_row_count && t.soil_depth(r + 1) - top <= 1.0E-6_sp) ++r;
  return r;
}

std::string sublayer_in_soil_rows(const engine_state& s, int i) {
  const int r = soil_row_above(s.soil, 1, s.sub.sublayer_top(i));
  const char* unit = s.run.unit_system == 1 ? " ft" : " m";
  return "the sublayer from " + show_depth(s.sub.sublayer_top(i)) + " to " +
         show_depth(s.sub.sublayer_bottom(i)) + unit + " (soil rows " + std::to_string(r) +
         " and " + std::to_string(r + 1) + ")";
}

}  // namespace korvu
