#include "engine/run/spt_correlation.h"

#include <array>
#include <cstddef>

#include "engine/model/sp.h"

namespace korvu {
namespace {

template <std::size_t n>
struct curve {
  std::array<double, n> blow;   // - : strictly increasing
  std::array<double, n> value;  // degrees
};

// Straight line between the two points that bracket x, held at the end
// values outside the curve:
//   value(j) - (blow(j) - x) * (value(j) - value(j-1)) / (blow(j) - blow(j-1))
template <std::size_t n>
double read_curve(const curve<n>& c, double x) {
  if (x <= c.blow[0]) return c.value[0];
  for (std::size_t j = 1; j < n; ++j) {
    if (x <= c.blow[j]) {
      return c.value[j] -
             (c.blow[j] - x) * (c.value[j] - c.value[j - 1]) / (c.blow[j] - c.blow[j - 1]);
    }
  }
  return c.value[n - 1];
}

// Friction angle against blow count at 0 psi (a), 20 psi (b) and 40 psi (c);
// each curve only over the blow counts where the chart draws it.
constexpr curve<7> curve_0_psi{{0.0_sp, 2.0_sp, 4.0_sp, 6.0_sp, 10.0_sp, 15.0_sp, 20.0_sp},
                               {0.0_sp, 32.0_sp, 34.0_sp, 36.0_sp, 38.0_sp, 42.0_sp, 45.0_sp}};
constexpr curve<11> curve_20_psi{{6.0_sp, 10.0_sp, 15.0_sp, 20.0_sp, 25.0_sp, 30.0_sp, 35.0_sp,
                                  40.0_sp, 45.0_sp, 50.0_sp, 55.0_sp},
                                 {30.0_sp, 32.0_sp, 34.0_sp, 36.0_sp, 37.0_sp, 39.0_sp, 40.0_sp,
                                  41.0_sp, 42.0_sp, 44.0_sp, 45.0_sp}};
constexpr curve<17> curve_40_psi{
    {10.0_sp, 15.0_sp, 20.0_sp, 25.0_sp, 30.0_sp, 35.0_sp, 40.0_sp, 45.0_sp, 50.0_sp, 55.0_sp,
     60.0_sp, 65.0_sp, 70.0_sp, 75.0_sp, 80.0_sp, 85.0_sp, 90.0_sp},
    {31.0_sp, 32.0_sp, 34.0_sp, 35.0_sp, 36.0_sp, 36.0_sp, 37.0_sp, 38.0_sp, 39.0_sp, 39.0_sp,
     40.0_sp, 41.0_sp, 42.0_sp, 42.0_sp, 43.0_sp, 44.0_sp, 44.0_sp}};

// Upper limits of the friction angle at 0 psi and at 40 psi.
constexpr curve<5> cap_0_psi{{3.0_sp, 4.0_sp, 10.0_sp, 30.0_sp, 60.0_sp},
                             {30.0_sp, 32.0_sp, 35.0_sp, 40.0_sp, 43.0_sp}};
constexpr curve<5> cap_40_psi{{3.0_sp, 4.0_sp, 10.0_sp, 30.0_sp, 60.0_sp},
                              {25.0_sp, 27.0_sp, 30.0_sp, 35.0_sp, 38.0_sp}};

// Every point given: the blow counts rise strictly (a point left out of an
// initialiser would read as a point at N = 0).
template <std::size_t n>
constexpr bool rises_strictly(const curve<n>& c) {
  for (std::size_t j = 1; j < n; ++j) {
    if (!(c.blow[j] > c.blow[j - 1])) return false;
  }
  return true;
}
static_assert(rises_strictly(curve_0_psi) && rises_strictly(curve_20_psi) &&
              rises_strictly(curve_40_psi) && rises_strictly(cap_0_psi) &&
              rises_strictly(cap_40_psi));

// Middle-band blends, also used at the upper blow counts of the low band:
//   10 <= N <= 55: b - (s - 20) * (b - c) / 20
//   55 <  N <  90: c + (40 - s) * (45 - c) / 20
double blend_20_to_40(double b, double c, double s) {
  return b - (s - 20.0_sp) * (b - c) / 20.0_sp;
}
double blend_45_to_40(double c, double s) { return c + (40.0_sp - s) * (45.0_sp - c) / 20.0_sp; }

// Chart value phi_c (degrees), with a = a(N), b = b(N), c = c(N), s in psi:
//   s <= 20:       0 < N < 6:   a - (s / 20) * (a - 30)
//                  6 <= N < 20: a - (a - b) * s / 20
//                  20 <= N < 55: b + (20 - s) * (45 - b) / 20
//                  N = 55:       blend_20_to_40 with b = 45, c = 39
//                  55 < N < 90:  blend_45_to_40
//                  N >= 90:      50
//   20 < s < 40:   N <= 6: 30;  6 < N < 10: 30 + 0.5 * (N - 6)
//                  10 <= N <= 55: blend_20_to_40;  55 < N < 90: blend_45_to_40
//                  N = 90: no value;  N > 90: 50
//   s >= 40:       10 < N < 90: c;  otherwise no value
// `no_value` is returned where the chart gives none.
double chart_angle(double n, double s, double no_value) {
  auto a = [n] { return read_curve(curve_0_psi, n); };
  auto b = [n] { return read_curve(curve_20_psi, n); };
  auto c = [n] { return read_curve(curve_40_psi, n); };
  if (s <= 20.0_sp) {
    if (n < 6.0_sp) return a() - (s / 20.0_sp) * (a() - 30.0_sp);
    if (n < 20.0_sp) return a() - (a() - b()) * s / 20.0_sp;
    if (n < 55.0_sp) return b() + (20.0_sp - s) * (45.0_sp - b()) / 20.0_sp;
    if (n == 55.0_sp) return blend_20_to_40(b(), c(), s);
    if (n < 90.0_sp) return blend_45_to_40(c(), s);
    return 50.0_sp;
  }
  if (s < 40.0_sp) {
    if (n <= 6.0_sp) return 30.0_sp;
    if (n < 10.0_sp) return 30.0_sp + 0.5_sp * (n - 6.0_sp);
    if (n <= 55.0_sp) return blend_20_to_40(b(), c(), s);
    if (n < 90.0_sp) return blend_45_to_40(c(), s);
    if (n > 90.0_sp) return 50.0_sp;
    return no_value;
  }
  if (n > 10.0_sp && n < 90.0_sp) return c();
  return no_value;
}

// Cap (degrees), C0 and C40 the upper limits at 0 and 40 psi, s in psi:
//   C0 for s <= 0, C0 + s * (C40 - C0) / 40 for 0 < s < 40, C40 for s >= 40.
double chart_cap(double n, double s) {
  const double cap_low = read_curve(cap_0_psi, n);
  const double cap_high = read_curve(cap_40_psi, n);
  if (s <= 0.0_sp) return cap_low;
  if (s < 40.0_sp) return cap_low + s * (cap_high - cap_low) / 40.0_sp;
  return cap_high;
}

}  // namespace

// angle := min(phi_c, cap), phi_c being the angle passed in where the chart
// gives no value.
void friction_angle_from_spt(double& angle, double blow_count, double stress_psi) {
  const double chart = chart_angle(blow_count, stress_psi, angle);
  const double cap = chart_cap(blow_count, stress_psi);
  angle = chart > cap ? cap : chart;
}

}  // namespace korvu
