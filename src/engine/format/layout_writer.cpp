#include "engine/format/layout_writer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/format/field_writers.h"
#include "engine/format/wide_product.h"
#include "engine/model/input_error.h"

namespace korvu {

using namespace fields;

namespace {

[[noreturn]] void programming_error(const std::string& what) { throw std::logic_error(what); }

// ---------------------------------------------------------------------------
// Fields, written at `p`; each returns the position after its field.

// `body` right-justified in `width` columns, or asterisks when it is wider.
char* put_right(char* p, std::string_view body, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (body.size() > w) return put_asterisks(p, width);
  p = put_blanks(p, w - body.size());
  std::memcpy(p, body.data(), body.size());
  return p + body.size();
}

// The digits of a fixed field: the largest double has 309 integer digits,
// and a layout gives at most 255 decimals.
constexpr std::size_t fixed_buffer_size = 309 + 1 + 255 + 7;
// d.ddd...e+xxx with at most 255 digits.
constexpr std::size_t exponent_buffer_size = 255 + 1 + 5 + 11;

// ---------------------------------------------------------------------------
// Exact decimal rounding. A double is m * 2^e exactly; the fields need
// round(|x| * 10^s) to the nearest integer, an exact tie to the even one.
// For the values a report holds this is computed here in 128-bit integer
// arithmetic; anything else goes to std::to_chars, which rounds the same way
// (exactly, ties to even) at a higher cost.

struct binary_value {
  std::uint64_t m;  // significand, above 0
  int e;            // |x| = m * 2^e
};

binary_value decompose(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

constexpr bool operator>(const uint128& a, const uint128& b) {
  return a.hi != b.hi ? a.hi > b.hi : a.lo > b.lo;
}

// x >> k and x mod 2^k, for 0 < k < 128.
constexpr uint128 shift_right(const uint128& x, int k) {
  if (k >= 64) return {0, x.hi >> (k - 64)};
  return {x.hi >> k, (x.lo >> k) | (x.hi << (64 - k))};
}
constexpr uint128 low_bits(const uint128& x, int k) {
  if (k >= 64) return {k == 64 ? 0 : x.hi & ((std::uint64_t{1} << (k - 64)) - 1), x.lo};
  return {0, x.lo & ((std::uint64_t{1} << k) - 1)};
}
constexpr uint128 power_of_two(int k) {
  return k >= 64 ? uint128{std::uint64_t{1} << (k - 64), 0} : uint128{0, std::uint64_t{1} << k};
}

// round(n / 2^k), ties to even; false when it does not fit 64 bits. n is
// below 2^117 (a 53-bit significand times at most 10^19), k above 0.
bool round_shift(const uint128& n, int k, std::uint64_t& rounded) {
  if (k >= 118) {  // n < 2^117 <= 2^(k - 1): below one half
    rounded = 0;
    return true;
  }
  const uint128 q = shift_right(n, k);
  if (q.hi != 0) return false;
  const uint128 rest = low_bits(n, k);
  const uint128 half = power_of_two(k - 1);
  std::uint64_t v = q.lo;
  if (rest > half || (rest == half && (v & 1) != 0)) {
    if (v == UINT64_MAX) return false;
    ++v;
  }
  rounded = v;
  return true;
}

// round(m * 2^e * 10^s), ties to even, for -19 <= s <= 19; false when the
// result does not fit 64 bits or s is out of that range.
bool round_scaled(const binary_value& x, int s, std::uint64_t& rounded) {
  if (s >= 0) {
    if (s > 19) return false;
    const uint128 n = wide_product(x.m, powers_of_ten[s]);
    if (x.e < 0) return round_shift(n, -x.e, rounded);
    if (n.hi != 0 || x.e >= 64 || (x.e > 0 && (n.lo >> (64 - x.e)) != 0)) return false;
    rounded = n.lo << x.e;
    return true;
  }
  const int t = -s;
  if (t > 19) return false;
  // The integer part of |x| and whether a fraction follows it.
  std::uint64_t integer = 0;
  bool fraction = false;
  if (x.e >= 0) {
    if (x.e >= 64 || (x.e > 0 && (x.m >> (64 - x.e)) != 0)) return false;
    integer = x.m << x.e;
  } else if (x.e <= -64) {
    fraction = true;
  } else {
    integer = x.m >> -x.e;
    fraction = (x.m & ((std::uint64_t{1} << -x.e) - 1)) != 0;
  }
  const std::uint64_t p = powers_of_ten[t];
  std::uint64_t q = integer / p;
  const std::uint64_t r = integer % p;
  const std::uint64_t half = p / 2;
  if (r > half || (r == half && (fraction || (q & 1) != 0))) ++q;
  rounded = q;
  return true;
}

// d significant digits of |x| > 0, rounded, as an integer R with
// 10^(d - 1) <= R < 10^d, and the exponent E with |x| ~ R / 10^d * 10^E;
// false where the integer rounding does not reach (then std::to_chars).
bool exponent_digits(double magnitude, int digits, std::uint64_t& rounded, int& exponent) {
  if (digits > 18) return false;
  const binary_value x = decompose(magnitude);
  int e = decimal_exponent_at_most(static_cast<int>(std::bit_width(x.m)) - 1 + x.e);
  const std::uint64_t low = powers_of_ten[digits - 1];
  const std::uint64_t high = powers_of_ten[digits];
  std::uint64_t r = 0;
  bool exact = round_scaled(x, digits - e, r);
  for (int k = 0; exact && r < low && k < 3; ++k) {
    --e;
    exact = round_scaled(x, digits - e, r);
  }
  for (int k = 0; exact && r > high && k < 3; ++k) {
    ++e;
    exact = round_scaled(x, digits - e, r);
  }
  if (exact && r == high) {  // 9.9996 to three digits: 0.100E+02
    r = low;
    ++e;
  }
  if (!exact || r < low || r >= high) return false;
  rounded = r;
  exponent = e;
  return true;
}

// The fixed form of |x| with d decimals by std::to_chars ("iii.ddd", "iii"
// when d is 0); returns its length.
std::size_t fixed_chars(char* text, std::size_t size, double magnitude, int decimals) {
  const auto result =
      std::to_chars(text, text + size, magnitude, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) programming_error("number conversion failed");
  return static_cast<std::size_t>(result.ptr - text);
}

// The mantissa digits and exponent of |x| > 0 by std::to_chars.
void exponent_chars(char* mantissa, double magnitude, int digits, int& exponent) {
  const auto d = static_cast<std::size_t>(digits);
  // d.ddd...e+xx: the same digits, with the point one place further left.
  char sci[exponent_buffer_size];
  const auto result =
      std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, digits - 1);
  if (result.ec != std::errc()) programming_error("number conversion failed");
  mantissa[0] = sci[0];
  if (d > 1) std::memcpy(mantissa + 1, sci + 2, d - 1);
  const char* e = sci + (d > 1 ? d + 1 : 1);
  int value = 0;
  for (const char* c = e + 2; c < result.ptr; ++c) value = value * 10 + (*c - '0');
  exponent = (e[1] == '-' ? -value : value) + 1;
}

// Fw.d of a magnitude too large for the integer rounding, by std::to_chars.
char* put_fixed_by_to_chars(char* p, double magnitude, bool negative, int width, int decimals) {
  char digits[fixed_buffer_size];
  std::string_view body(digits, fixed_chars(digits, sizeof digits, magnitude, decimals));
  const std::size_t point = decimals > 0 ? 0 : 1;
  const auto w = static_cast<std::size_t>(width);
  std::size_t length = (negative ? 1 : 0) + body.size() + point;
  if (length > w && decimals > 0 && body[0] == '0' && body[1] == '.') {
    body.remove_prefix(1);
    --length;
  }
  if (length > w) return put_asterisks(p, width);
  p = put_blanks(p, w - length);
  if (negative) *p++ = '-';
  std::memcpy(p, body.data(), body.size());
  p += body.size();
  if (point != 0) *p++ = '.';
  return p;
}

// One field of `width` columns as a string, written by `put` (with the slack
// the field writers may use).
std::string single_field(int width, const auto& put) {
  std::string field(static_cast<std::size_t>(width) + field_slack, ' ');
  put(field.data());
  field.resize(static_cast<std::size_t>(width));
  return field;
}

// "NaN", "Infinity" or "-Infinity", right-justified.
std::string non_finite_field(double value, int width) {
  const std::string_view text = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
  return single_field(width, [&](char* p) { put_right(p, text, width); });
}

void check_width(int width, const char* descriptor) {
  if (width < 1) programming_error(std::string(descriptor) + " field needs a width of at least 1");
}

const char* kind_name(const layout_value& v) {
  if (std::holds_alternative<int>(v)) return "an integer";
  if (std::holds_alternative<double>(v)) return "a real";
  return "a text";
}

// ---------------------------------------------------------------------------
// Records

[[noreturn]] void wrong_value(const record_layout& layout, std::size_t index,
                              const layout_value& value) {
  programming_error("layout \"" + layout.text() + "\": value " + std::to_string(index + 1) +
                    " is " + kind_name(value) + ", which its descriptor does not write");
}

void write_records(output_stream& out, const record_layout& layout,
                   std::span<const layout_value> values) {
  record_writer w(out);
  const std::span<const layout_step> steps = layout.steps();
  struct loop {
    std::size_t begin;
    unsigned left;
  };
  loop loops[record_layout::max_group_depth];
  int depth = 0;
  std::size_t next = 0;
  std::size_t skip = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const layout_step& step = steps[i];
    skip += step.skip;
    switch (step.kind) {
      case layout_step_kind::text: {
        char* p = w.reserve_after_skip(skip, step.width);
        std::memcpy(p, layout.piece(step.piece).data() + step.at, step.width);
        w.advance_to(p + step.width);
        skip = 0;
        continue;
      }
      case layout_step_kind::fill: {
        char* p = w.reserve_after_skip(skip, step.width);
        std::memset(p, layout.piece(step.piece)[step.at], step.width);
        w.advance_to(p + step.width);
        skip = 0;
        continue;
      }
      case layout_step_kind::end_record:
        w.end_record();
        skip = 0;
        continue;
      case layout_step_kind::group_begin:
        loops[depth++] = {i, step.width};
        continue;
      case layout_step_kind::group_end:
        if (--loops[depth - 1].left > 0) {
          i = loops[depth - 1].begin;
        } else {
          --depth;
        }
        continue;
      case layout_step_kind::text_value:
      case layout_step_kind::integer:
      case layout_step_kind::fixed:
      case layout_step_kind::exponent:
        break;
    }
    // A data descriptor with no value left ends the record and the call.
    if (next == values.size()) break;
    const layout_value& value = values[next++];
    if (const double* x = std::get_if<double>(&value)) {
      if (step.kind != layout_step_kind::fixed && step.kind != layout_step_kind::exponent) {
        wrong_value(layout, next - 1, value);
      }
      char* p = w.reserve_after_skip(skip, step.width);
      w.advance_to(step.kind == layout_step_kind::fixed
                       ? put_fixed(p, *x, step.width, step.digits)
                       : put_exponent(p, *x, step.width, step.digits));
    } else if (const auto* text = std::get_if<std::string_view>(&value)) {
      if (step.kind != layout_step_kind::text_value) wrong_value(layout, next - 1, value);
      char* p = w.reserve_after_skip(skip, step.width == 0 ? text->size() : step.width);
      w.advance_to(put_text_value(p, *text, step.width));
    } else {
      if (step.kind != layout_step_kind::integer) wrong_value(layout, next - 1, value);
      char* p = w.reserve_after_skip(skip, step.width);
      w.advance_to(put_integer(p, std::get<int>(value), step.width, step.digits));
    }
    skip = 0;
  }
  w.end_record();
  if (next < values.size()) {
    programming_error("layout \"" + layout.text() + "\" has fewer data descriptors than the " +
                      std::to_string(values.size()) + " values");
  }
  w.finish();
}

// A stream that collects one call's records in a string.
std::string captured(const auto& write) {
  std::string text;
  output_stream out;  // the buffer needs no clearing
  out.file = nullptr;
  out.capture = &text;
  out.owns_file = false;
  out.failed = false;
  out.failure_errno = 0;
  out.used = 0;
  write(out);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// The fields outside the usual case.

char* fields::put_fixed_in_general(char* p, double value, int width, int decimals) {
  if (!std::isfinite(value)) not_finite(value);
  const double magnitude = std::fabs(value);
  const bool negative = value < 0;
  std::uint64_t rounded = 0;
  if (magnitude != 0 && !round_scaled(decompose(magnitude), decimals, rounded)) {
    return put_fixed_by_to_chars(p, magnitude, negative, width, decimals);
  }
  return put_fixed_digits(p, rounded, negative, width, decimals);
}

char* fields::put_exponent_in_general(char* p, double value, int width, int digits,
                                      bool keep_zero) {
  if (!std::isfinite(value)) not_finite(value);
  int exponent = 0;
  std::uint64_t rounded = 0;
  if (value == 0 || exponent_digits(std::fabs(value), digits, rounded, exponent)) {
    return put_exponent_digits(p, rounded, exponent, value < 0, width, digits, keep_zero);
  }
  // The mantissa digits from std::to_chars, written where the integer ones would stand.
  char* const end =
      put_exponent_digits(p, std::uint64_t{0}, 0, value < 0, width, digits, keep_zero);
  exponent_chars(end - 4 - digits, std::fabs(value), digits, exponent);
  put_exponent_field(end - 4, exponent);
  return end;
}

void fields::not_finite(double value) {
  throw non_finite_result(std::string("a result to be written is ") +
                          (std::isnan(value) ? "not a number" : "infinite"));
}

// ---------------------------------------------------------------------------

void layout_is_malformed(std::string_view first, std::string_view middle, std::string_view last,
                         std::size_t column, const char* what) {
  programming_error("malformed layout \"" + std::string(first) + std::string(middle) +
                    std::string(last) + "\" at column " + std::to_string(column) + ": " + what);
}

std::string record_layout::text() const {
  std::string text;
  for (const std::string_view piece : pieces_) text.append(piece);
  return text;
}

void layout_values::overflow() { programming_error("more than 16 values for one record"); }

void write_layout(output_stream& out, const record_layout& layout,
                  std::span<const layout_value> values) {
  write_records(out, layout, values);
}

void write_layout(output_stream& out, const record_layout& layout,
                  std::initializer_list<layout_value> values) {
  write_records(out, layout, std::span<const layout_value>(values.begin(), values.size()));
}

std::string format_layout(const record_layout& layout, std::span<const layout_value> values) {
  return captured([&](output_stream& out) { write_records(out, layout, values); });
}

std::string format_layout(const record_layout& layout, std::initializer_list<layout_value> values) {
  return format_layout(layout, std::span<const layout_value>(values.begin(), values.size()));
}

void write_list(output_stream& out, std::initializer_list<int> values) {
  record_writer w(out);
  char* p = w.reserve(12 * values.size());
  for (const int value : values) p = put_integer(p, value, 12, 1);
  w.advance_to(p);
  w.end_record();
  w.finish();
}

std::string format_list(std::initializer_list<int> values) {
  return captured([&](output_stream& out) { write_list(out, values); });
}

std::string format_integer(long long value, int width, int min_digits) {
  check_width(width, "I");
  if (min_digits < 0 || min_digits > width) programming_error("Iw.m needs 0 <= m <= w");
  return single_field(width, [&](char* p) { put_integer(p, value, width, min_digits); });
}

std::string format_fixed(double value, int width, int decimals) {
  check_width(width, "F");
  if (decimals < 0 || decimals > 255) programming_error("Fw.d needs 0 <= d <= 255");
  if (!std::isfinite(value)) return non_finite_field(value, width);
  return single_field(width, [&](char* p) { put_fixed(p, value, width, decimals); });
}

std::string format_exponent(double value, int width, int digits) {
  check_width(width, "E");
  if (digits < 1 || digits > 255) programming_error("Ew.d needs 1 <= d <= 255");
  if (!std::isfinite(value)) return non_finite_field(value, width);
  return single_field(width, [&](char* p) { put_exponent(p, value, width, digits); });
}

std::string format_text(std::string_view text, int width) {
  if (width < 0) return std::string(text);
  check_width(width, "A");
  return single_field(width,
                      [&](char* p) { put_text_value(p, text, static_cast<std::size_t>(width)); });
}

}  // namespace korvu
