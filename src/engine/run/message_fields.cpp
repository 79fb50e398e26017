#include "engine/run/message_fields.h"

#include <cmath>

#include "engine/format/layout_writer.h"

namespace korvu {

std::string fixed_field(double value, int width, int decimals) {
  std::string field = format_fixed(value, width, decimals);
  if (field.find('*') == std::string::npos || !std::isfinite(value)) return field;
  // Digits before the point, one more for a carry of the rounding, the sign,
  // the point and the decimals.
  const double magnitude = std::fabs(value);
  const int integer_digits = magnitude < 1 ? 1 : static_cast<int>(std::log10(magnitude)) + 2;
  field = format_fixed(value, integer_digits + decimals + 2, decimals);
  return field.substr(field.find_first_not_of(' '));
}

std::string integer_field(long long value, int width) {
  const std::string field = format_integer(value, width);
  return field.find('*') == std::string::npos ? field : std::to_string(value);
}

}  // namespace korvu
