#pragma once
// The powers of ten that a double holds exactly, 10^0 to 10^22. A product or
// quotient of a double with one of them is rounded once, exactly as the
// rules of floating point say: the writer rounds its fields from such a
// product, and the reader builds most numbers of its files from one.
namespace korvu {

inline constexpr int largest_exact_power_of_ten = 22;
inline constexpr double exact_powers_of_ten[largest_exact_power_of_ten + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace korvu
