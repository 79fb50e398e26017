#pragma once
// Design charts of the FHWA side resistance: the adhesion factor of cohesive
// soil (three charts by the soil above the cohesive layer), the ratio
// delta/phi by pile type, K-delta by taper angle (one chart per friction
// angle 25, 30, 35 and 40 degrees) and the correction factor C_F on K-delta.
// All follow the common chart look-up of charts.h. The displaced volume V is
// in ft3/ft in both unit systems; angles are in degrees.
#include "engine/capacity/charts.h"

namespace korvu {

// Adhesion factor alpha (-) at the undrained strength su (ksf; kPa when
// unit_system is 2, divided by 47.88 first) and the penetration ratio (-).
// Curves over su = 0 ... 4.5 ksf (clamped beyond), labelled by the
// penetration ratio:
//   case 1, cohesionless soil above:                   ratios 10, 20, 40
//   case 2, cohesive soil with su below 0.8 ksf above: ratios 10, 20
//   case 3, any other cohesive soil:                   ratios 10, 40
double fhwa_adhesion_factor_case1(double su, double penetration_ratio, int unit_system);
double fhwa_adhesion_factor_case2(double su, double penetration_ratio, int unit_system);
double fhwa_adhesion_factor_case3(double su, double penetration_ratio, int unit_system);

// delta/phi (-) at the displaced volume V (ft3/ft), one curve per pile type
// 1 ... 7 with no blending between types (the input admits no other type).
double fhwa_delta_phi_ratio(double displaced_volume, int pile_type);

// K-delta (-) at the taper angle omega (degrees) and the displaced volume V
// (ft3/ft): curves over omega labelled V = 0.1, 1 and 10, blended linearly in V.
double fhwa_k_delta_phi25(double taper_angle, double displaced_volume);
double fhwa_k_delta_phi30(double taper_angle, double displaced_volume);
double fhwa_k_delta_phi35(double taper_angle, double displaced_volume);
double fhwa_k_delta_phi40(double taper_angle, double displaced_volume);

// Correction factor C_F (-) on K-delta at delta/phi (-) and the friction angle
// phi (degrees): curves over phi labelled delta/phi = 0.2, 0.4, ... 1.4.
double fhwa_correction_factor_cf(double delta_phi_ratio, double friction_angle);

}  // namespace korvu
