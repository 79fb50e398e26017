/*
 * Turns tabulated design curves into plain numbers for side resistance in four families: adhesion
 * factor, delta/phi, K-delta and C_F. Each public function picks one constant chart and hands it
 * to a look-up from charts.h, so the tables hold the data and the functions only choose the chart,
 * the argument order and, for su, the unit. Where a family has labelled curves, the look-up takes
 * the position along the curve first and the curve label second. delta/phi instead selects exactly
 * one curve by pile type. The tables are compile-time constants and no function here keeps state,
 * so calls may come in any order.
 */
#include "engine/capacity/fhwa_charts.h"

#include <algorithm>

#include "engine/model/sp.h"

namespace korvu {

namespace {

// --- Adhesion factor: curves over su in ksf, labelled by the penetration ratio.

constexpr double adhesion_su[] = {0.0_sp, 0.5_sp, 1.0_sp, 1.5_sp, 2.0_sp,
                                  2.5_sp, 3.0_sp, 3.5_sp, 4.0_sp, 4.5_sp};

// The curve is flat at 1.0, so at a penetration ratio of 10 su has no effect on the factor in case
// 1.
constexpr double case1_ratio_10[] = {1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp,
                                     1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp};
// Full adhesion holds up to 1.5 ksf, then falls to 0.75 at 3.0 ksf and stays there. The entries
// pair by position with adhesion_su, so a new su point needs a value in every adhesion array,
// across all three cases.
constexpr double case1_ratio_20[] = {1.0_sp,   1.0_sp,  1.0_sp,  1.0_sp,  0.95_sp,
                                     0.875_sp, 0.75_sp, 0.75_sp, 0.75_sp, 0.75_sp};
constexpr double case1_ratio_40[] = {1.0_sp, 1.0_sp,  0.9_sp, 0.815_sp, 0.68_sp,
                                     0.5_sp, 0.44_sp, 0.4_sp, 0.4_sp,   0.4_sp};
// Labels pair by position with case1_curves and stand in ascending order; a new curve has to be
// inserted at the same place in both arrays.
constexpr double case1_ratios[] = {10.0_sp, 20.0_sp, 40.0_sp};
constexpr chart_table case1_curves[] = {
    {adhesion_su, case1_ratio_10}, {adhesion_su, case1_ratio_20}, {adhesion_su, case1_ratio_40}};
// Example: su = 2.0 ksf at ratio 30 lies halfway between the curves for 20 (0.95) and 40 (0.68),
// which gives 0.815.
constexpr chart_curves adhesion_case1_chart{case1_ratios, case1_curves};

// Unlike the other two cases, this one starts below 1.0 even at su = 0, with 0.70 here and 0.97 at
// ratio 20.
constexpr double case2_ratio_10[] = {0.70_sp,  0.519_sp, 0.398_sp, 0.334_sp, 0.298_sp,
                                     0.272_sp, 0.246_sp, 0.226_sp, 0.206_sp, 0.186_sp};
constexpr double case2_ratio_20[] = {0.97_sp,  0.84_sp,  0.746_sp, 0.694_sp, 0.675_sp,
                                     0.656_sp, 0.626_sp, 0.599_sp, 0.568_sp, 0.540_sp};
constexpr double case2_ratios[] = {10.0_sp, 20.0_sp};
constexpr chart_table case2_curves[] = {{adhesion_su, case2_ratio_10},
                                        {adhesion_su, case2_ratio_20}};
// With two curves there is a single blending interval: su = 1.0 ksf at ratio 15 lies midway
// between 0.398 and 0.746, which gives 0.572.
constexpr chart_curves adhesion_case2_chart{case2_ratios, case2_curves};

constexpr double case3_ratio_10[] = {1.0_sp,   0.984_sp, 0.923_sp, 0.829_sp, 0.688_sp,
                                     0.443_sp, 0.303_sp, 0.245_sp, 0.238_sp, 0.238_sp};
constexpr double case3_ratio_40[] = {1.0_sp,   1.0_sp,   1.0_sp,   1.0_sp,   0.9_sp,
                                     0.701_sp, 0.502_sp, 0.388_sp, 0.315_sp, 0.299_sp};
// No curve stands between 10 and 40, so ratio 20 is blended here, a third of the way up, whereas
// cases 1 and 2 have a curve of their own for it.
constexpr double case3_ratios[] = {10.0_sp, 40.0_sp};
constexpr chart_table case3_curves[] = {{adhesion_su, case3_ratio_10},
                                        {adhesion_su, case3_ratio_40}};
constexpr chart_curves adhesion_case3_chart{case3_ratios, case3_curves};

// --- delta/phi: one curve per pile type over V in ft3/ft.

constexpr double delta_phi_volume[] = {0.08_sp, 0.1_sp, 0.2_sp, 0.3_sp, 0.4_sp, 0.52_sp, 0.6_sp,
                                       0.8_sp,  1.0_sp, 1.2_sp, 1.4_sp, 1.6_sp, 1.9_sp};
// Constant up to V = 0.3, as are types 2 to 5 and 7, so small displaced volumes all give the same
// ratio; the rise begins after that point, to 0.41 at V = 0.4.
constexpr double delta_phi_type1[] = {0.342_sp, 0.342_sp, 0.342_sp, 0.342_sp, 0.41_sp,
                                      0.476_sp, 0.516_sp, 0.593_sp, 0.652_sp, 0.697_sp,
                                      0.733_sp, 0.763_sp, 0.798_sp};
constexpr double delta_phi_type2[] = {0.404_sp, 0.404_sp, 0.404_sp, 0.404_sp, 0.466_sp,
                                      0.527_sp, 0.562_sp, 0.637_sp, 0.693_sp, 0.734_sp,
                                      0.766_sp, 0.793_sp, 0.825_sp};
constexpr double delta_phi_type3[] = {0.466_sp, 0.466_sp, 0.466_sp, 0.466_sp, 0.525_sp,
                                      0.59_sp,  0.63_sp,  0.708_sp, 0.767_sp, 0.813_sp,
                                      0.848_sp, 0.877_sp, 0.914_sp};
constexpr double delta_phi_type4[] = {0.571_sp, 0.571_sp, 0.571_sp, 0.571_sp, 0.637_sp,
                                      0.699_sp, 0.736_sp, 0.814_sp, 0.873_sp, 0.917_sp,
                                      0.953_sp, 0.985_sp, 1.024_sp};
constexpr double delta_phi_type5[] = {0.801_sp, 0.801_sp, 0.801_sp, 0.801_sp, 0.845_sp,
                                      0.895_sp, 0.925_sp, 0.994_sp, 1.053_sp, 1.11_sp,
                                      1.159_sp, 1.207_sp, 1.27_sp};
// The one type that already rises from V = 0.08; it levels off at 0.98 from V = 0.6 on and so
// never reaches 1.0.
constexpr double delta_phi_type6[] = {0.727_sp, 0.747_sp, 0.827_sp, 0.8875_sp, 0.933_sp,
                                      0.972_sp, 0.98_sp,  0.98_sp,  0.98_sp,   0.98_sp,
                                      0.98_sp,  0.98_sp,  0.98_sp};
constexpr double delta_phi_type7[] = {0.643_sp, 0.643_sp, 0.643_sp, 0.643_sp, 0.696_sp,
                                      0.757_sp, 0.792_sp, 0.86_sp,  0.916_sp, 0.958_sp,
                                      0.994_sp, 1.024_sp, 1.062_sp};
// The position is the pile type minus 1, so the order of these entries is part of the look-up. The
// ratios stored run from 0.342 to 1.27, which stays inside the labels 0.2 to 1.4 of the C_F chart.
constexpr chart_table delta_phi_by_type[] = {
    {delta_phi_volume, delta_phi_type1}, {delta_phi_volume, delta_phi_type2},
    {delta_phi_volume, delta_phi_type3}, {delta_phi_volume, delta_phi_type4},
    {delta_phi_volume, delta_phi_type5}, {delta_phi_volume, delta_phi_type6},
    {delta_phi_volume, delta_phi_type7}};

// --- K-delta: per friction angle, curves over omega labelled V = 0.1, 1, 10.

constexpr double k_delta_volumes[] = {0.1_sp, 1.0_sp, 10.0_sp};

constexpr double k25_omega[] = {0.0_sp, 0.1_sp, 0.2_sp, 0.3_sp, 0.4_sp,
                                0.5_sp, 0.6_sp, 0.8_sp, 1.0_sp, 1.2_sp};
constexpr double k25_v01[] = {0.7_sp,   0.739_sp, 0.817_sp, 0.922_sp, 1.042_sp,
                              1.194_sp, 1.4_sp,   1.808_sp, 2.322_sp, 2.917_sp};
constexpr double k25_v1[] = {0.85_sp,  0.902_sp, 0.992_sp, 1.085_sp, 1.206_sp,
                             1.353_sp, 1.536_sp, 1.886_sp, 2.337_sp, 2.917_sp};
constexpr double k25_v10[] = {1.0_sp,   1.05_sp,  1.136_sp, 1.237_sp, 1.349_sp,
                              1.478_sp, 1.646_sp, 1.944_sp, 2.316_sp, 2.917_sp};
constexpr chart_table k25_curves[] = {
    {k25_omega, k25_v01}, {k25_omega, k25_v1}, {k25_omega, k25_v10}};
// The labels are a decade apart but the blend is linear in V, not in its logarithm. At omega = 0,
// V = 5.5 lies halfway between 1 and 10 and gives (0.85 + 1.0) / 2 = 0.925; a logarithmic blend
// would give about 0.961.
constexpr chart_curves k_delta_phi25_chart{k_delta_volumes, k25_curves};

constexpr double k30_omega[] = {0.0_sp, 0.1_sp, 0.2_sp, 0.3_sp, 0.4_sp, 0.5_sp, 0.6_sp,
                                0.8_sp, 1.0_sp, 1.2_sp, 1.4_sp, 1.6_sp, 1.8_sp, 1.9_sp};
// From omega = 1.0 on, the three curves for 30 degrees hold identical values, so V matters only
// below that angle. An edit to one tail has to be repeated in the other two to keep this.
constexpr double k30_v01[] = {0.85_sp,  1.043_sp, 1.26_sp,  1.551_sp, 2.017_sp, 2.56_sp,  3.18_sp,
                              4.332_sp, 5.36_sp,  5.934_sp, 6.244_sp, 6.399_sp, 6.487_sp, 6.494_sp};
constexpr double k30_v1[] = {1.15_sp,  1.408_sp, 1.629_sp, 1.958_sp, 2.435_sp, 2.928_sp, 3.444_sp,
                             4.421_sp, 5.36_sp,  5.934_sp, 6.244_sp, 6.399_sp, 6.487_sp, 6.494_sp};
constexpr double k30_v10[] = {1.45_sp,  1.745_sp, 1.978_sp, 2.339_sp, 2.746_sp, 3.18_sp,  3.638_sp,
                              4.499_sp, 5.36_sp,  5.934_sp, 6.244_sp, 6.399_sp, 6.487_sp, 6.494_sp};
constexpr chart_table k30_curves[] = {
    {k30_omega, k30_v01}, {k30_omega, k30_v1}, {k30_omega, k30_v10}};
constexpr chart_curves k_delta_phi30_chart{k_delta_volumes, k30_curves};

// The spacing is uneven, with an extra point at 0.25. The three curves coincide from 0.75 on, and
// the equal last values at 1.11 and 2.0 form a plateau at 10.34.
constexpr double k35_omega[] = {0.0_sp, 0.1_sp,  0.2_sp,  0.25_sp, 0.3_sp,  0.4_sp, 0.5_sp,
                                0.6_sp, 0.75_sp, 0.88_sp, 1.0_sp,  1.11_sp, 2.0_sp};
constexpr double k35_v01[] = {1.15_sp, 1.47_sp, 2.0_sp,  2.32_sp,  2.9_sp,   4.18_sp, 5.42_sp,
                              6.81_sp, 8.55_sp, 9.75_sp, 10.18_sp, 10.34_sp, 10.34_sp};
constexpr double k35_v1[] = {1.75_sp, 2.01_sp, 2.59_sp, 2.98_sp,  3.56_sp,  4.66_sp, 5.65_sp,
                             6.85_sp, 8.55_sp, 9.75_sp, 10.18_sp, 10.34_sp, 10.34_sp};
constexpr double k35_v10[] = {2.35_sp, 2.76_sp, 3.37_sp, 3.72_sp,  4.26_sp,  5.19_sp, 6.08_sp,
                              7.12_sp, 8.55_sp, 9.75_sp, 10.18_sp, 10.34_sp, 10.34_sp};
constexpr chart_table k35_curves[] = {
    {k35_omega, k35_v01}, {k35_omega, k35_v1}, {k35_omega, k35_v10}};
constexpr chart_curves k_delta_phi35_chart{k_delta_volumes, k35_curves};

constexpr double k40_omega[] = {0.0_sp, 0.1_sp,  0.15_sp, 0.22_sp, 0.3_sp,
                                0.4_sp, 0.43_sp, 0.5_sp,  0.56_sp, 2.0_sp};
constexpr double k40_v01[] = {1.7_sp,   5.12_sp,  7.36_sp,  10.56_sp, 13.6_sp,
                              15.84_sp, 16.64_sp, 17.28_sp, 17.54_sp, 17.54_sp};
constexpr double k40_v1[] = {3.0_sp,   6.352_sp, 8.0_sp,   10.56_sp, 13.6_sp,
                             15.84_sp, 16.64_sp, 17.28_sp, 17.54_sp, 17.54_sp};
constexpr double k40_v10[] = {4.3_sp,   7.04_sp,  8.48_sp,  10.56_sp, 13.6_sp,
                              15.84_sp, 16.64_sp, 17.28_sp, 17.54_sp, 17.54_sp};
constexpr chart_table k40_curves[] = {
    {k40_omega, k40_v01}, {k40_omega, k40_v1}, {k40_omega, k40_v10}};
constexpr chart_curves k_delta_phi40_chart{k_delta_volumes, k40_curves};

// --- C_F: curves over phi in degrees, labelled by delta/phi.

constexpr double cf_phi[] = {14.0_sp, 18.0_sp, 22.0_sp, 26.0_sp, 30.0_sp,
                             34.0_sp, 38.0_sp, 42.0_sp, 45.0_sp};
constexpr double cf_ratio_02[] = {0.83_sp, 0.77_sp, 0.71_sp, 0.64_sp, 0.58_sp,
                                  0.50_sp, 0.42_sp, 0.32_sp, 0.24_sp};
constexpr double cf_ratio_04[] = {0.90_sp, 0.85_sp, 0.80_sp, 0.74_sp, 0.69_sp,
                                  0.63_sp, 0.56_sp, 0.49_sp, 0.43_sp};
constexpr double cf_ratio_06[] = {0.95_sp, 0.92_sp, 0.89_sp, 0.85_sp, 0.82_sp,
                                  0.77_sp, 0.72_sp, 0.66_sp, 0.62_sp};
constexpr double cf_ratio_08[] = {0.99_sp, 0.98_sp, 0.97_sp, 0.95_sp, 0.94_sp,
                                  0.92_sp, 0.90_sp, 0.87_sp, 0.84_sp};
// At delta = phi the correction is exactly 1.0 for every phi. This curve divides the family: those
// below it fall as phi grows, those above it never fall.
constexpr double cf_ratio_10[] = {1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp,
                                  1.0_sp, 1.0_sp, 1.0_sp, 1.0_sp};
constexpr double cf_ratio_12[] = {1.01_sp, 1.02_sp, 1.02_sp, 1.02_sp, 1.03_sp,
                                  1.05_sp, 1.07_sp, 1.09_sp, 1.12_sp};
constexpr double cf_ratio_14[] = {1.02_sp, 1.03_sp, 1.03_sp, 1.04_sp, 1.06_sp,
                                  1.08_sp, 1.10_sp, 1.13_sp, 1.16_sp};
constexpr double cf_ratios[] = {0.2_sp, 0.4_sp, 0.6_sp, 0.8_sp, 1.0_sp, 1.2_sp, 1.4_sp};
constexpr chart_table cf_curves[] = {
    {cf_phi, cf_ratio_02}, {cf_phi, cf_ratio_04}, {cf_phi, cf_ratio_06}, {cf_phi, cf_ratio_08},
    {cf_phi, cf_ratio_10}, {cf_phi, cf_ratio_12}, {cf_phi, cf_ratio_14}};
constexpr chart_curves correction_factor_chart{cf_ratios, cf_curves};

// su in ksf: kPa / 47.88 in SI.
double su_in_ksf(double su, int unit_system) {
  // Only the value 2 triggers the conversion, and any other unit_system passes su through as ksf.
  // For example, 95.76 kPa becomes 2.0 ksf, a point of the su grid.
  if (unit_system == 2) return su / 47.88_sp;
  return su;
}

}  // namespace

// su is converted here, so callers pass it in the units of the run and must not divide beforehand.
// The case is the caller's choice, since nothing in this function looks at the soil above.
double fhwa_adhesion_factor_case1(double su, double penetration_ratio, int unit_system) {
  return chart_value_between_curves(adhesion_case1_chart, su_in_ksf(su, unit_system),
                                    penetration_ratio);
}

double fhwa_adhesion_factor_case2(double su, double penetration_ratio, int unit_system) {
  return chart_value_between_curves(adhesion_case2_chart, su_in_ksf(su, unit_system),
                                    penetration_ratio);
}

double fhwa_adhesion_factor_case3(double su, double penetration_ratio, int unit_system) {
  return chart_value_between_curves(adhesion_case3_chart, su_in_ksf(su, unit_system),
                                    penetration_ratio);
}

// The input admits the pile types 1 to 7 only; the clamp merely keeps the
// curve index inside the table.
double fhwa_delta_phi_ratio(double displaced_volume, int pile_type) {
  // Subtracting 1 turns the type into a zero-based index. A type of 0 would read the curve of type
  // 1, and 9 that of type 7.
  return chart_value(delta_phi_by_type[std::clamp(pile_type, 1, 7) - 1], displaced_volume);
}

// The friction angle is fixed by the function name and is not an argument. None of the four
// K-delta functions blends between angles, so a value for a phi between two charts has to be
// formed from separate calls.
double fhwa_k_delta_phi25(double taper_angle, double displaced_volume) {
  return chart_value_between_curves(k_delta_phi25_chart, taper_angle, displaced_volume);
}

double fhwa_k_delta_phi30(double taper_angle, double displaced_volume) {
  return chart_value_between_curves(k_delta_phi30_chart, taper_angle, displaced_volume);
}

double fhwa_k_delta_phi35(double taper_angle, double displaced_volume) {
  return chart_value_between_curves(k_delta_phi35_chart, taper_angle, displaced_volume);
}

double fhwa_k_delta_phi40(double taper_angle, double displaced_volume) {
  return chart_value_between_curves(k_delta_phi40_chart, taper_angle, displaced_volume);
}

double fhwa_correction_factor_cf(double delta_phi_ratio, double friction_angle) {
  // The arguments change places here: the curves run over phi, so the friction angle is the
  // position and delta/phi the label. Both are doubles, so a swapped call would still compile and
  // read the wrong part of the chart.
  return chart_value_between_curves(correction_factor_chart, friction_angle, delta_phi_ratio);
}

}  // namespace korvu
