#include "engine/capacity/charts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/model/sp.h"

namespace korvu {

// One-parameter look-up of the points (X(j), Y(j)), j = 1 .. n:
//   x <= X(1):               Y(1)
//   X(j-1) < x <= X(j):      Y(j) - (X(j) - x) * (Y(j) - Y(j-1)) / (X(j) - X(j-1))
//   x > X(n):                Y(n)
double chart_value(const chart_table& table, double x) {
  const std::span<const double> xs = table.x;
  const std::span<const double> ys = table.y;
  if (x <= xs[0]) return ys[0];
  for (std::size_t j = 1; j < xs.size(); ++j) {
    if (x <= xs[j]) {
      return ys[j] - (xs[j] - x) * (ys[j] - ys[j - 1]) / (xs[j] - xs[j - 1]);
    }
  }
  return ys[xs.size() - 1];
}

// Labelled curves P(1) < ... < P(m), V(k) = look-up of curve k at x:
//   p <= P(1): V(1);  p >= P(m): V(m)
//   P(k) <= p < P(k+1): V(k+1) + (P(k+1) - p) * (V(k) - V(k+1)) / (P(k+1) - P(k))
double chart_value_between_curves(const chart_curves& chart, double x, double p) {
  const std::span<const double> labels = chart.labels;
  const std::size_t m = labels.size();
  if (p <= labels[0]) return chart_value(chart.curves[0], x);
  if (p >= labels[m - 1]) return chart_value(chart.curves[m - 1], x);
  // The lower curve k: P(k) <= p < P(k+1); bounded so that a parameter that
  // compares with nothing (NaN) stays on the last pair of curves.
  std::size_t k = 0;
  while (k + 2 < m && !(p < labels[k + 1])) ++k;
  const double lower = chart_value(chart.curves[k], x);
  const double upper = chart_value(chart.curves[k + 1], x);
  return upper + (labels[k + 1] - p) * (lower - upper) / (labels[k + 1] - labels[k]);
}

double usace_bearing_factor_nq(double phi) { return chart_value(usace_nq_table, phi); }

double fhwa_bearing_factor_nq(double phi) { return chart_value(fhwa_nq_table, phi); }

double fhwa_limit_unit_toe_resistance(double phi) { return chart_value(fhwa_toe_limit_table, phi); }

double fhwa_toe_coefficient_alpha(double phi, double length_to_diameter) {
  return chart_value_between_curves(toe_alpha_table, phi, length_to_diameter);
}

double api_limit_unit_friction(double delta) {
  return chart_value(api_friction_limit_table, delta);
}

double api_bearing_factor_nq(double delta) { return chart_value(api_nq_table, delta); }

double api_clay_adhesion_factor(double psi) {
  const double alpha =
      psi <= 1.0_sp ? 0.5_sp * std::pow(psi, -0.5_sp) : 0.5_sp * std::pow(psi, -0.25_sp);
  return std::min(1.0_sp, alpha);
}

}  // namespace korvu
