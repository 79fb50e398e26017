#pragma once
// Design charts: curves read off published diagrams, stored as short tables
// of points and read by one rule.
//
// One-parameter chart: piecewise linear between its points, clamped at both
// ends (below the first abscissa the first ordinate, beyond the last the last
// ordinate); an argument on a breakpoint yields that point's ordinate exactly.
//
// Chart of labelled curves: each curve is a one-parameter chart over the first
// argument; the curve parameter blends linearly (in the parameter itself, not
// in its logarithm) between the two neighbouring curves, clamped to the first
// and last curve outside the labels.
//
// Every chart function is pure: arguments in degrees or plain ratios, no unit
// conversion; the caller scales the result.
#include <span>

#include "engine/model/sp.h"

namespace korvu {

// A one-parameter chart: abscissae strictly increasing, one ordinate each.
struct chart_table {
  std::span<const double> x;
  std::span<const double> y;
};

// A chart of curves labelled by a second parameter, labels strictly increasing.
struct chart_curves {
  std::span<const double> labels;
  std::span<const chart_table> curves;
};

// The common look-up of a one-parameter chart at x.
double chart_value(const chart_table& table, double x);

// The look-up between labelled curves: x along each curve, p the curve parameter.
double chart_value_between_curves(const chart_curves& chart, double x, double p);

namespace chart_data {

inline constexpr double usace_nq_phi[] = {0.0_sp,  5.0_sp,  10.0_sp, 15.0_sp, 20.0_sp,
                                          30.0_sp, 32.0_sp, 36.0_sp, 38.0_sp, 39.0_sp,
                                          40.0_sp, 45.0_sp, 50.0_sp};
inline constexpr double usace_nq_value[] = {1.0_sp,  1.6_sp,   2.7_sp,  4.4_sp,  7.4_sp,
                                            23.0_sp, 30.0_sp,  56.0_sp, 68.0_sp, 79.0_sp,
                                            88.0_sp, 200.0_sp, 415.1_sp};

inline constexpr double fhwa_nq_phi[] = {15.0_sp, 17.5_sp, 20.0_sp, 22.5_sp, 25.0_sp,
                                         27.5_sp, 30.0_sp, 32.5_sp, 35.0_sp, 37.5_sp,
                                         40.0_sp, 42.5_sp, 45.0_sp};
inline constexpr double fhwa_nq_value[] = {4.8_sp,   6.2_sp,   8.2_sp,  12.0_sp, 15.0_sp,
                                           21.0_sp,  30.0_sp,  43.0_sp, 64.0_sp, 98.0_sp,
                                           160.0_sp, 265.0_sp, 475.0_sp};

inline constexpr double fhwa_toe_limit_phi[] = {30.0_sp, 31.25_sp, 32.5_sp, 33.75_sp,
                                                35.0_sp, 36.25_sp, 37.5_sp, 38.75_sp,
                                                40.0_sp, 41.25_sp, 42.5_sp, 43.75_sp};
inline constexpr double fhwa_toe_limit_tsf[] = {6.66_sp,  11.25_sp, 20.0_sp,  32.5_sp,
                                                53.8_sp,  81.3_sp,  117.5_sp, 159.5_sp,
                                                208.8_sp, 262.5_sp, 318.8_sp, 368.8_sp};

inline constexpr double toe_alpha_phi[] = {20.0_sp, 20.5_sp, 22.5_sp, 25.0_sp, 27.5_sp,
                                           30.0_sp, 32.5_sp, 35.0_sp, 36.5_sp, 37.5_sp,
                                           40.0_sp, 42.5_sp, 45.0_sp};
inline constexpr double toe_alpha_ratio_20[] = {0.365_sp, 0.375_sp, 0.416_sp, 0.470_sp, 0.525_sp,
                                                0.580_sp, 0.637_sp, 0.680_sp, 0.700_sp, 0.715_sp,
                                                0.750_sp, 0.780_sp, 0.800_sp};
inline constexpr double toe_alpha_ratio_30[] = {0.256_sp, 0.267_sp, 0.319_sp, 0.389_sp, 0.400_sp,
                                                0.520_sp, 0.605_sp, 0.670_sp, 0.700_sp, 0.715_sp,
                                                0.750_sp, 0.780_sp, 0.800_sp};
inline constexpr double toe_alpha_ratio_45[] = {0.177_sp, 0.190_sp, 0.242_sp, 0.318_sp, 0.400_sp,
                                                0.490_sp, 0.578_sp, 0.660_sp, 0.700_sp, 0.715_sp,
                                                0.750_sp, 0.780_sp, 0.800_sp};
inline constexpr double toe_alpha_ratios[] = {20.0_sp, 30.0_sp, 45.0_sp};
inline constexpr chart_table toe_alpha_curves[] = {
    {toe_alpha_phi, toe_alpha_ratio_20},
    {toe_alpha_phi, toe_alpha_ratio_30},
    {toe_alpha_phi, toe_alpha_ratio_45},
};

inline constexpr double api_delta[] = {15.0_sp, 20.0_sp, 25.0_sp, 30.0_sp, 35.0_sp};
inline constexpr double api_friction_limit_ksf[] = {1.0_sp, 1.4_sp, 1.7_sp, 2.0_sp, 2.4_sp};
inline constexpr double api_nq_value[] = {8.0_sp, 12.0_sp, 20.0_sp, 40.0_sp, 50.0_sp};

}  // namespace chart_data

// Bearing capacity factor Nq of the USACE method by friction angle (degrees).
inline constexpr chart_table usace_nq_table{chart_data::usace_nq_phi, chart_data::usace_nq_value};
// Bearing capacity factor Nq of the FHWA method by friction angle (degrees).
inline constexpr chart_table fhwa_nq_table{chart_data::fhwa_nq_phi, chart_data::fhwa_nq_value};
// Limiting unit toe resistance of the FHWA method, tons (of 2 kips) per ft2, by phi.
inline constexpr chart_table fhwa_toe_limit_table{chart_data::fhwa_toe_limit_phi,
                                                  chart_data::fhwa_toe_limit_tsf};
// Toe coefficient alpha_t of the FHWA method: curves over phi (degrees),
// labelled by the length-to-diameter ratio 20, 30 and 45.
inline constexpr chart_curves toe_alpha_table{chart_data::toe_alpha_ratios,
                                              chart_data::toe_alpha_curves};
// Limiting unit side friction of the API RP 2A method, ksf, by delta (degrees).
inline constexpr chart_table api_friction_limit_table{chart_data::api_delta,
                                                      chart_data::api_friction_limit_ksf};
// Bearing capacity factor Nq of the API RP 2A method by delta (degrees).
inline constexpr chart_table api_nq_table{chart_data::api_delta, chart_data::api_nq_value};

// Nq (-) of the USACE method; phi in degrees.
double usace_bearing_factor_nq(double phi);
// Nq (-) of the FHWA method; phi in degrees.
double fhwa_bearing_factor_nq(double phi);
// Limiting unit toe resistance of the FHWA method in tons per ft2; phi in degrees.
double fhwa_limit_unit_toe_resistance(double phi);
// Toe coefficient alpha_t (-) of the FHWA method; phi in degrees, the
// embedded length over the outer diameter as a plain ratio.
double fhwa_toe_coefficient_alpha(double phi, double length_to_diameter);
// Limiting unit side friction of the API RP 2A method in ksf; delta in degrees.
double api_limit_unit_friction(double delta);
// Nq (-) of the API RP 2A method; delta in degrees.
double api_bearing_factor_nq(double delta);
// Adhesion factor alpha (-) of the API RP 2A method in clay by the strength
// ratio psi = su / s'v: 0.5 psi^-0.5 up to psi = 1, 0.5 psi^-0.25 above, at most 1.
double api_clay_adhesion_factor(double psi);

}  // namespace korvu
