#pragma once
// A small pile in a fresh engine state, filled by hand with what the
// load-transfer hand-over and the input leave for the settlement analysis:
// an English 12-inch pipe pile, 20 ft embedded, nodes every foot with the
// unit friction and tip of the chosen method, over one soil layer.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu::testing {

struct settlement_case {
  std::unique_ptr<engine_state> state = make_fresh_state();
  std::string report;
  std::string plot;

  engine_state& s() { return *state; }

  settlement_case() {
    engine_state& st = *state;
    st.files.report.capture = &report;
    st.files.plot.capture = &plot;
    st.names.input_file_name.assign("pile.in");
    st.run.unit_system = 1;
    st.run.print_interval = 1;
    st.run.tz_method = 4;
    st.pile.outer_diameter = 12.0;
    st.pile.shaft_inner_diameter = 11.5;
    st.pile.pile_modulus = 29.0E6;
    st.pile.constant_area = 9.228;
    st.pile.length_increment = 1.0;
    set_soil_layer(0.0, 40.0, 1.0, 30.0);
    set_nodes(20.0, 1.44, 50.0);
    set_unit_labels(st.labels, 1);
  }

  // One soil layer (rows 1 and 2) of one type and friction angle.
  void set_soil_layer(double top, double bottom, double type, double angle) {
    soil_table& soil = state->soil;
    soil.soil_row_count = 2;
    soil.soil_depth(1) = top;
    soil.soil_depth(2) = bottom;
    for (int i = 1; i <= 2; ++i) {
      soil.soil_props(i, soil_type_code) = type;
      soil.soil_props(i, soil_friction_angle) = angle;
    }
  }

  // Embedded length (ft / m), nodes every length increment with a uniform
  // unit friction (ksf / kPa) and the tip value (kips / kN) at every node;
  // the segment count as the capacity tables print it.
  void set_nodes(double embedded_length, double unit_friction, double tip) {
    engine_state& st = *state;
    st.pile.pile_length = embedded_length;
    const int n = static_cast<int>(embedded_length / st.pile.length_increment + 1.0E-6_sp) + 1;
    st.run.node_count = n;
    for (int k = 1; k <= n; ++k) {
      st.nodes.node_depth(k) = (k - 1) * st.pile.length_increment;
      st.nodes.node_unit_friction_used(k) = unit_friction;
      st.nodes.node_tip_capacity(k) = tip;
    }
    const int m = n - 1;
    const int interval = st.run.print_interval;
    const int c = (m + interval) / interval;
    st.run.printed_node_count = (c - 1) * interval + 1 < m + 1 ? c + 1 : c;
  }

  // The same pile in SI: 0.3 m outer diameter (mm as read), kPa, kN.
  void make_si() {
    engine_state& st = *state;
    st.run.unit_system = 2;
    st.pile.outer_diameter = 300.0;
    st.pile.shaft_inner_diameter = 280.0;
    st.pile.pile_modulus = 2.0E8;
    st.pile.constant_area = 0.0091106;
    set_unit_labels(st.labels, 2);
  }
};

// Soil rows as the settlement analysis reads them: depth (ft / m), soil
// type code, friction angle (degrees), t-z peak movement (in / m) and
// residual ratio.
struct soil_row {
  double depth;
  double type;
  double angle;
  double peak;
  double ratio;
};

inline void set_soil_rows(engine_state& s, std::initializer_list<soil_row> rows) {
  soil_table& soil = s.soil;
  soil.soil_row_count = static_cast<int>(rows.size());
  int i = 0;
  for (const soil_row& row : rows) {
    ++i;
    soil.soil_depth(i) = row.depth;
    soil.soil_props(i, soil_type_code) = row.type;
    soil.soil_props(i, soil_friction_angle) = row.angle;
    soil.soil_props(i, soil_tz_peak_movement) = row.peak;
    soil.soil_props(i, soil_tz_residual_ratio) = row.ratio;
  }
}

// The user's t-z multiplier table: rows of depth (ft / m), load factor and
// movement factor.
struct multiplier_row {
  double depth;
  double load_factor;
  double movement_factor;
};

inline void set_multipliers(engine_state& s, std::initializer_list<multiplier_row> rows) {
  load_transfer_input& in = s.transfer;
  in.tz_mod_flag = 1;
  in.tz_mod_count = static_cast<int>(rows.size());
  int j = 0;
  for (const multiplier_row& row : rows) {
    ++j;
    in.tz_mod_depth(j) = row.depth;
    in.tz_mod_load_factor(j) = row.load_factor;
    in.tz_mod_movement_factor(j) = row.movement_factor;
  }
}

// The user's tip movements (in / m), switched on.
inline void set_user_tip_movements(engine_state& s, std::initializer_list<double> movements) {
  s.transfer.user_tip_movement_flag = 1;
  s.transfer.user_tip_movement_count = static_cast<int>(movements.size());
  int j = 0;
  for (const double w : movements) s.transfer.user_tip_movement(++j) = w;
}

}  // namespace korvu::testing
