#pragma once
// What the CPT side-resistance methods ICP/MTD, Fugro and UWA share: the
// CPT clay rule with its plasticity-index chart and message, the cone
// resistance of a sand sublayer, the pile quantities of their rules, and the
// input check that keeps the clay rule finite. NGI takes the same
// atmospheric pressure.
#include "engine/format/record_layout.h"
#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu {

// A quotient of two constants rounded to single precision before it is
// widened: three constants of the CPT side rules enter in this form.
consteval double single_precision_quotient(double numerator, double denominator) {
  return static_cast<double>(static_cast<float>(numerator) / static_cast<float>(denominator));
}

// Atmospheric pressure of the CPT side rules in English runs, 100 kPa in
// ksf: 2.0885546 (the end-bearing rules take 2.1168 instead).
inline constexpr double cpt_side_pa_ksf = single_precision_quotient(100.0_sp, 47.88_sp);
// Dilation displacement 0.02 mm of the ICP/MTD sand rule in inches: 7.874016E-4.
inline constexpr double icp_dilation_in = single_precision_quotient(0.02_sp, 25.4_sp);
// Four times that displacement, 0.08 mm, of the UWA sand rule in inches: 3.1496063E-3.
inline constexpr double uwa_four_dilation_in = single_precision_quotient(0.08_sp, 25.4_sp);

// The message of a clay or silt sublayer without a plasticity index.
inline constexpr record_layout no_pi_message_layout{
    "(1X, 'ERROR - NO DATA FOUND FOR PLASTIC INDEX.')"};

// Unit side friction at the top and at the bottom of a sublayer, ksf / kPa.
struct friction_ends {
  double top;     // ksf / kPa
  double bottom;  // ksf / kPa
};

// pa = 2.0885546 ksf (English) or 100 kPa (SI).
double cpt_side_atmospheric_pressure(const engine_state& s);

// z_i = (i - 1) * length_increment: the top of sublayer i measured along the
// pile (the node position the driver leaves), ft / m.
double cpt_sublayer_position(const engine_state& s, int i);

// h_i = 12 (L - z_i) in (English) or 1000 (L - z_i) mm (SI): the distance of
// the top of sublayer i from the tip of the pile at its embedded length L;
// negative below the tip.
double distance_from_tip(const engine_state& s, int i);

// R* = 0.5 * sqrt(D^2 - Di^2), in / mm, with D = outer_diameter and
// Di = end_inner_diameter: R* = D / 2 for a closed pile.
double equivalent_radius(const engine_state& s);

// Effective area ratio of the UWA rules, Ar = 1 - IFR * (Di / D)^2 with the
// incremental filling ratio IFR = min(1, (Di_m / 1.5)^0.2) and Di_m the inner
// diameter in metres (Di * 0.0254 from in, Di * 0.001 from mm); Ar = 1 for a
// closed pile.
double uwa_area_ratio(const engine_state& s);

// Interface friction angle of clay (degrees) by the plasticity index PI (%):
// the one-parameter chart from 34 degrees at PI 0 down to 8.5 at PI 80,
// clamped at both ends.
double clay_interface_angle_from_pi(double pi);

// Cone resistance of sand sublayer i, ksf / kPa: sublayer_qc(i) when it is at
// least 1.0E-5, else the CPT table at z (ft / m) when it has points, else
// 2.8 * pa * sublayer_blow_count(i). English values of the sublayer and the
// table are psf and divided by 1000; the blow-count value is in ksf already.
// Not the rule of the end bearing and of NGI (sublayer_cone_resistance): here
// a negative point count takes the blow count, there the sublayer's own value.
double sand_cone_resistance(const engine_state& s, int i, double z);

// The CPT clay rule for clay or silt sublayer i at the distance h (in / mm)
// of its top from the pile tip; the same in compression and tension:
//   delta_f = clay_interface_angle_from_pi(sublayer_pi(i))    degrees
//   r  = max(8, h / R*)
//   St = sublayer_su(i) / sublayer_su_remolded(i); YSR = sublayer_blow_count(i)
//   Kc = (2 - 0.625 log10 St) * YSR^0.42 * r^-0.2
//   tau_e = 0.8 * s'v(e, i) * tan(delta_f / 57.2958) * Kc      ksf / kPa
// A negative PI writes the message of no_pi_message_layout to the report
// and goes on with delta_f = 34 degrees.
friction_ends cpt_clay_unit_friction(engine_state& s, int i, double h);

// The terms of the CPT sand rules that depend on the pile alone, taken once
// per call instead of once per sublayer.
struct cpt_side_terms {
  double pa;              // ksf / kPa: cpt_side_atmospheric_pressure
  double radius;          // in / mm: equivalent_radius R*
  double uwa_area_power;  // -: uwa_area_ratio^0.3 (UWA only, else 0)
};

// A sand rule of ICP/MTD, Fugro or UWA: the unit friction at both ends of
// sand sublayer i whose top lies h (in / mm) above the pile tip.
using cpt_sand_rule = friction_ends (*)(engine_state& s, const cpt_side_terms& terms, int i,
                                        double h);

// Side resistance of ICP/MTD, Fugro or UWA (method): for every sublayer i
// the CPT clay rule (soil type above 1) or the method's sand rule at
// h_i = distance_from_tip(i), stored in unit_friction_pair and in the
// method's pair of method_friction_pairs; then the common steps without a
// tension factor or node limit into the method's slot.
void compute_cpt_side_resistance(engine_state& s, code method, cpt_sand_rule sand_rule);

// With the CPT switch at 1, rejects (input_error) a clay or silt sublayer
// whose undrained or remolded strength is not above 0 or whose yield stress
// ratio (soil column 10) is negative, naming its depths and the soil rows it
// lies between. To be run right after the sublayers of pass 1 are built.
void check_cpt_sublayers(const engine_state& s);

}  // namespace korvu
