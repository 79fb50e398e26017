#pragma once
// The figures of the engine's own messages (the embedment checks, the
// segment limit): their layouts give each figure a fixed field, and a figure
// too wide for it is written in a field just wide enough instead of a field
// of asterisks. The message then takes its wide form, the same layout with A
// in place of each of those fields, and these texts as its values.
#include <string>

namespace korvu {

// Fw.d of `value`, or the narrowest F field of d decimals that holds it when
// w columns are too few. A value that is not finite keeps the Fw.d field.
std::string fixed_field(double value, int width, int decimals);

// Iw of `value`, or the digits alone when w columns are too few.
std::string integer_field(long long value, int width);

// Whether `field` is one of the above widened beyond `width`.
inline bool is_widened(const std::string& field, int width) {
  return field.size() > static_cast<std::size_t>(width);
}

}  // namespace korvu
