#pragma once
// Constants of the analysis are single-precision literals widened to double:
// 0.93_sp is 0.9300000071525574, as the formulas were calibrated with.
// Every constant in a formula goes through this one literal.

namespace korvu {

consteval double operator""_sp(long double value) {
  return static_cast<double>(static_cast<float>(value));
}

consteval double operator""_sp(unsigned long long value) {
  return static_cast<double>(static_cast<float>(value));
}

}  // namespace korvu
