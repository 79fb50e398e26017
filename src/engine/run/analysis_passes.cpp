#include "engine/run/analysis_passes.h"

#include "engine/capacity/capacity.h"
#include "engine/capacity/cpt_clay_rule.h"
#include "engine/run/capacity_tables.h"
#include "engine/run/load_transfer_handover.h"
#include "engine/run/sublayers.h"
#include "engine/settlement/settlement.h"

namespace korvu {
namespace {

constexpr analysis_routines the_engine_routines{
    compute_tip_resistance, compute_user_load_transfer, compute_side_fhwa,
    compute_side_usace,     compute_side_lambda,        compute_side_api,
    compute_side_ngi,       compute_side_icp,           compute_side_fugro,
    compute_side_uwa,       compute_load_settlement,    print_verification_tz_curves};

// The pass-2 methods after API RP 2A, in the order they run.
struct cpt_method {
  flag method;
  void (*analysis_routines::*side)(engine_state&);
};
constexpr cpt_method cpt_methods[] = {
    {flag::ngi, &analysis_routines::compute_side_ngi},
    {flag::icp_mtd, &analysis_routines::compute_side_icp},
    {flag::fugro, &analysis_routines::compute_side_fugro},
    {flag::uwa, &analysis_routines::compute_side_uwa},
};

void tip_for(engine_state& s, const analysis_routines& r, code method_code) {
  s.run.method_code = static_cast<int>(method_code);
  r.compute_tip_resistance(s);
}

// node_depth(k) = (k - 1) * length_increment: the node position along the pile.
void reset_node_depth(engine_state& s) {
  for (int k = 1; k <= s.run.node_count; ++k) {
    s.nodes.node_depth(k) = (k - 1) * s.pile.length_increment;
  }
}

// f_b(k): the LRFD factor on unit end bearing of the sublayer at node k.
double bearing_factor(const engine_state& s, int k) {
  return s.sub.sublayer_lrfd_bearing(sublayer_at_node(s, k));
}

bool selected(const engine_state& s, flag method) { return s.run.method_flags(method) == 1; }

// node_tip_capacity_user(k) = node_tip_capacity_user(k) * f_b(k)
// ultimate_user(k) = user_side_resistance(k) + node_tip_capacity_user(k)
void combine_user(engine_state& s) {
  node_arrays& n = s.nodes;
  for (int k = 1; k <= s.run.node_count; ++k) {
    n.node_tip_capacity_user(k) = n.node_tip_capacity_user(k) * bearing_factor(s, k);
    s.methods.ultimate_user(k) = n.user_side_resistance(k) + n.node_tip_capacity_user(k);
  }
}

// The FHWA, USACE and Revised Lambda tips times f_b(k); tip_factored_copy(k)
// keeps the factored Revised Lambda tip;
//   ultimate_fhwa   = fhwa_side_resistance   + node_tip_capacity_fhwa
//   ultimate_usace  = node_side_resistance   + node_tip_capacity_usace
//   ultimate_lambda = lambda_side_resistance + node_tip_capacity
void combine_codes_1_to_3(engine_state& s) {
  node_arrays& n = s.nodes;
  method_results& m = s.methods;
  for (int k = 1; k <= s.run.node_count; ++k) {
    const double fb = bearing_factor(s, k);
    n.node_tip_capacity_fhwa(k) = n.node_tip_capacity_fhwa(k) * fb;
    n.node_tip_capacity_usace(k) = n.node_tip_capacity_usace(k) * fb;
    n.node_tip_capacity(k) = n.node_tip_capacity(k) * fb;
    n.tip_factored_copy(k) = n.node_tip_capacity(k);
    m.ultimate_fhwa(k) = n.fhwa_side_resistance(k) + n.node_tip_capacity_fhwa(k);
    m.ultimate_usace(k) = n.node_side_resistance(k) + n.node_tip_capacity_usace(k);
    m.ultimate_lambda(k) = n.lambda_side_resistance(k) + n.node_tip_capacity(k);
  }
}

// node_tip_capacity(k) = node_tip_capacity(k) * f_b(k)
// ultimate_current(k) = node_side_resistance(k) + node_tip_capacity(k)
void combine_pass_2(engine_state& s) {
  node_arrays& n = s.nodes;
  for (int k = 1; k <= s.run.node_count; ++k) {
    n.node_tip_capacity(k) = n.node_tip_capacity(k) * bearing_factor(s, k);
    s.methods.ultimate_current(k) = n.node_side_resistance(k) + n.node_tip_capacity(k);
  }
}

// A pass-2 method: side resistance, its tip, combination, the stores for the
// hand-over, its table when selected.
void run_pass_2_method(engine_state& s, const analysis_routines& r, flag method,
                       void (*side)(engine_state&)) {
  side(s);
  tip_for(s, r, code_of(method));
  reset_node_depth(s);
  combine_pass_2(s);
  store_tz_values(s, method);
  if (selected(s, method)) print_capacity_table(s, method);
}

// The tips of codes 1 to 3 at the top of every pass, which the node counts
// and the side methods of the pass build on.
void compute_first_tips(engine_state& s, const analysis_routines& r) {
  tip_for(s, r, code::fhwa);
  tip_for(s, r, code::usace);
  tip_for(s, r, code::lambda);
}

// The user-specified method, once per call in the first pass whose
// sublayers carry user values; its tip only for tension loading.
void run_user_method(engine_state& s, const analysis_routines& r) {
  r.compute_user_load_transfer(s);
  if (s.run.load_type == 1) tip_for(s, r, code::user);
  reset_node_depth(s);
  combine_user(s);
  store_tz_values(s, flag::user);
  if (selected(s, flag::user)) print_capacity_table(s, flag::user);
}

// Pass 1: FHWA, USACE and Revised Lambda, each side resistance followed by
// its tip; then one combination, the stores and the tables of the three.
void run_pass_1_methods(engine_state& s, const analysis_routines& r) {
  r.compute_side_fhwa(s);
  tip_for(s, r, code::fhwa);
  reset_node_depth(s);
  r.compute_side_usace(s);
  tip_for(s, r, code::usace);
  reset_node_depth(s);
  r.compute_side_lambda(s);
  tip_for(s, r, code::lambda);
  combine_codes_1_to_3(s);
  reset_node_depth(s);
  for (flag f : {flag::fhwa, flag::usace, flag::lambda}) store_tz_values(s, f);
  for (flag f : {flag::fhwa, flag::usace, flag::lambda}) {
    if (selected(s, f)) print_capacity_table(s, f);
  }
}

// Pass 2: API RP 2A and, when switched on, the CPT methods; then the
// hand-over to the load-transfer analysis and the settlement analysis.
void run_pass_2_methods(engine_state& s, const analysis_routines& r) {
  combine_codes_1_to_3(s);
  run_pass_2_method(s, r, flag::api, r.compute_side_api);
  if (s.run.cpt_methods_enabled == 1) {
    for (const cpt_method& m : cpt_methods) run_pass_2_method(s, r, m.method, r.*m.side);
  }
  enter_phase(s.observer, run_phase::settlement);
  hand_over_tz_method(s);
  r.compute_load_settlement(s);
  if (s.transfer.tz_print_count > 0) r.print_verification_tz_curves(s);
}

}  // namespace

const analysis_routines& engine_routines() { return the_engine_routines; }

void run_analysis_passes(engine_state& s) { run_analysis_passes(s, engine_routines()); }

void run_analysis_passes(engine_state& s, const analysis_routines& r) {
  bool user_method_done = false;
  for (s.run.analysis_pass = 1; s.run.analysis_pass <= 2; ++s.run.analysis_pass) {
    const bool pass_1 = s.run.analysis_pass == 1;
    enter_phase(s.observer, pass_1 ? run_phase::pass_1 : run_phase::pass_2);
    build_sublayers_and_stresses(s);
    if (pass_1) {
      check_sublayers(s);
      check_cpt_sublayers(s);
    }
    compute_first_tips(s, r);
    count_pile_nodes(s);
    reset_node_depth(s);
    if (pass_1) write_plot_header(s);

    if (!user_method_done && user_values_present(s)) {
      run_user_method(s, r);
      user_method_done = true;
    }
    if (pass_1) {
      run_pass_1_methods(s, r);
    } else {
      run_pass_2_methods(s, r);
    }
  }
}

}  // namespace korvu
