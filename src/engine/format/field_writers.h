#pragma once
// The field writers of the layout writer and the record under
// construction, shared by write_layout (which walks a layout's steps when it
// runs) and write_record (whose steps the compiler walks). Not an interface
// of the engine: use layout_writer.h.
//
// Each field writer writes its field at `p` and returns the position after
// it; every place a field is written to has `field_slack` bytes of room
// after it. Reals are rounded from their exact binary value, ties to even:
// the usual fields (at most 32 columns, at most eight digits, values from
// 2^-11 to 2^53 times the power of ten of the field) here in 64-bit words,
// every other field in the general path of layout_writer.cpp.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/format/output_stream.h"
#include "engine/format/wide_product.h"

namespace korvu::fields {

// Every place a field is written to has `field_slack` bytes of room after
// it, so that the blanks of a short field are stored as one block of 32
// (what lies beyond the field is written over next or never handed over).
inline constexpr std::size_t field_slack = 32;
inline constexpr char thirty_two_blanks[] = "                                ";

inline char* put_blanks(char* p, std::size_t n) {
  if (n <= field_slack) {
    std::memcpy(p, thirty_two_blanks, field_slack);
    return p + n;
  }
  std::memset(p, ' ', n);
  return p + n;
}

inline char* put_asterisks(char* p, int width) {
  std::memset(p, '*', static_cast<std::size_t>(width));
  return p + width;
}

inline constexpr std::uint64_t powers_of_ten[20] = {1u,
                                                    10u,
                                                    100u,
                                                    1000u,
                                                    10000u,
                                                    100000u,
                                                    1000000u,
                                                    10000000u,
                                                    100000000u,
                                                    1000000000u,
                                                    10000000000u,
                                                    100000000000u,
                                                    1000000000000u,
                                                    10000000000000u,
                                                    100000000000000u,
                                                    1000000000000000u,
                                                    10000000000000000u,
                                                    100000000000000000u,
                                                    1000000000000000000u,
                                                    10000000000000000000u};

// ---------------------------------------------------------------------------
// Exact decimal rounding of the usual fields. A double is m * 2^e exactly;
// the fields need round(|x| * 10^s) to the nearest integer, an exact tie to
// the even one.

// round(n / 2^k), ties to even, for 0 < k < 64; false when it does not fit
// 64 bits.
[[gnu::always_inline]] inline bool round_shift_in_words(uint128 n, int k, std::uint64_t& rounded) {
  if ((n.hi >> k) != 0) return false;
  const std::uint64_t v = (n.lo >> k) | (n.hi << (64 - k));
  if (v == UINT64_MAX) return false;
  const std::uint64_t rest = n.lo & ((std::uint64_t{1} << k) - 1);
  const std::uint64_t half = std::uint64_t{1} << (k - 1);
  // Up when above the half, or on it with v odd.
  rounded = v + (rest + (v & 1) > half ? 1 : 0);
  return true;
}

struct binary_value {
  std::uint64_t m;  // significand, above 0
  int e;            // |x| = m * 2^e
};

[[gnu::always_inline]] inline binary_value decompose(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// round(m * 2^e * 10^s), ties to even, in the fields' usual case: a value
// from 2^-11 to 2^53 times at most 10^19, in 64-bit words; false for any
// other (then the general path).
[[gnu::always_inline]] inline bool round_scaled_usual(const binary_value& x, int s,
                                                      std::uint64_t& rounded) {
  if (s < 0 || s > 19 || x.e >= 0 || x.e <= -64) return false;
  return round_shift_in_words(wide_product(x.m, powers_of_ten[s]), -x.e, rounded);
}

inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// floor(log10 |x|) + 1 from the binary exponent b of |x| (2^b <= |x| <
// 2^(b + 1)): the product with 78913 / 2^18 is floor(b log10 2) for every
// binary exponent of a double, so this is the decimal exponent of |x| or one
// less.
inline int decimal_exponent_at_most(int binary_exponent) {
  return ((binary_exponent * 78913) >> 18) + 1;
}

// The d significant digits of |x| > 0, rounded, as an integer R with
// 10^(d - 1) <= R < 10^d, and the exponent E with |x| ~ R / 10^d * 10^E, for
// the usual fields (round_scaled_usual; false for others): E from
// decimal_exponent_at_most is the exponent or one less, so a rounded R above
// 10^d takes the next exponent, and R = 10^d is the carry of 9.9996 to
// 0.100E+02.
[[gnu::always_inline]] inline bool usual_exponent_digits(double magnitude, int digits,
                                                         std::uint64_t& rounded, int& exponent) {
  const binary_value x = decompose(magnitude);
  if (x.e >= 0 || x.e <= -64) return false;  // outside the usual case, which is normal
  int e = decimal_exponent_at_most(52 + x.e);
  const std::uint64_t low = powers_of_ten[digits - 1];
  const std::uint64_t high = powers_of_ten[digits];
  std::uint64_t r = 0;
  if (!round_scaled_usual(x, digits - e, r)) return false;
  if (r > high) {
    ++e;
    if (!round_scaled_usual(x, digits - e, r)) return false;
  }
  if (r == high) {
    r = low;
    ++e;
  }
  if (r < low || r >= high) return false;
  rounded = r;
  exponent = e;
  return true;
}

// Short fields: the usual number fields of the report (at most 32 columns,
// at most eight digits) are written from the digits of the rounded integer,
// eight at a time in one 64-bit word: 32 blanks, then the number from its
// first character on, each word store ending in the slack after the field.
// Everything else takes the digit loops of the general path. Both write the same
// characters; only the way of putting them differs.

inline constexpr int short_field_width = 32;
inline constexpr std::uint32_t short_field_limit = 100000000;  // the eight digits
inline constexpr std::uint64_t zero_bytes = 0x3030303030303030u;

// The eight decimal digits of v < 10^8 as numbers 0 to 9 in the bytes of a
// word, leading zeros included, the first digit in the lowest byte: v is cut
// into two groups of four digits (32-bit lanes), each into two of two
// (16-bit lanes), each into two digits (bytes). The quotients by 100 and by
// 10 are products with 10486 / 2^20 and 103 / 2^10, exact for groups below
// 10000 and 100, and no lane carries into the next.
[[gnu::always_inline]] constexpr std::uint64_t eight_digit_values(std::uint32_t v) {
  std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Fu;
  x = hundreds | ((x - hundreds * 100) << 16);
  const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Fu;
  return tens | ((x - tens * 10) << 8);
}

// The same for the four digits of v < 10^4, in the four lowest bytes.
[[gnu::always_inline]] constexpr std::uint64_t four_digit_values(std::uint32_t v) {
  const std::uint64_t hundreds = (std::uint64_t{v} * 10486) >> 20;
  const std::uint64_t x = hundreds | ((v - hundreds * 100) << 16);
  const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000Fu;
  return tens | ((x - tens * 10) << 8);
}

// The eight bytes of w at p, the lowest first.
[[gnu::always_inline]] inline void store_bytes(char* p, std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &w, sizeof w);
  } else {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(w >> (8 * i));
  }
}

// The last n of the eight digit characters of a word, 1 <= n <= 8, from p
// on; zero bytes follow them up to p + 8.
[[gnu::always_inline]] inline void store_last_digits(char* p, std::uint64_t chars, int n) {
  store_bytes(p, chars >> (8 * (8 - n)));
}

// The exponent fields E-99 ... E+99, four characters each.
struct exponent_field_table {
  char text[199][4];
};
inline constexpr exponent_field_table exponent_fields = [] {
  exponent_field_table t{};
  for (int e = -99; e <= 99; ++e) {
    const int magnitude = e < 0 ? -e : e;
    char* x = t.text[e + 99];
    x[0] = 'E';
    x[1] = e < 0 ? '-' : '+';
    x[2] = static_cast<char>('0' + magnitude / 10);
    x[3] = static_cast<char>('0' + magnitude % 10);
  }
  return t;
}();

// The four characters of the exponent e, |e| <= 999, at x: E+nn for
// |e| <= 99, +nnn beyond.
[[gnu::always_inline]] inline void put_exponent_field(char* x, int exponent) {
  if (exponent >= -99 && exponent <= 99) {
    std::memcpy(x, exponent_fields.text[exponent + 99], 4);
    return;
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  x[0] = exponent < 0 ? '-' : '+';
  x[1] = static_cast<char>('0' + magnitude / 100);
  std::memcpy(x + 2, digit_pairs + 2 * (magnitude % 100), 2);
}

// Fw.d of the rounded magnitude r < 10^8, 1 <= d <= 7, w <= 32.
[[gnu::always_inline]] inline char* put_short_fixed(char* p, std::uint32_t rounded, bool negative,
                                                    int width, int decimals) {
  const std::uint64_t digits = eight_digit_values(rounded);
  // Leading zeros are the lowest zero bytes (all eight for 0).
  const int count = 8 - static_cast<int>(static_cast<unsigned>(std::countr_zero(digits)) / 8);
  int shown = count > decimals ? count : decimals + 1;  // with the 0 before the point
  int length = (negative ? 1 : 0) + shown + 1;
  if (length > width && count <= decimals) {  // the optional 0
    --shown;
    --length;
  }
  if (length > width) return put_asterisks(p, width);
  const std::uint64_t chars = digits + zero_bytes;
  std::memcpy(p, thirty_two_blanks, field_slack);
  // The sign, written over by the first digit when there is none.
  char* q = p + width - length;
  *q = '-';
  q += negative ? 1 : 0;
  // All shown digits, then the point and the decimals one place further on.
  const int integer_digits = shown - decimals;
  store_last_digits(q, chars, shown);
  store_last_digits(q + integer_digits + 1, chars, decimals);
  q[integer_digits] = '.';
  return p + width;
}

// Ew.d of the d significant digits r, 10^(d - 1) <= r < 10^d (r = 0 for a
// zero value), 1 <= d <= 8, w <= 32, with the exponent field of e; a 0
// before the point when keep_zero; `length` the characters of the number.
[[gnu::always_inline]] inline char* put_short_exponent(char* p, std::uint32_t rounded, int exponent,
                                                       bool negative, int width, int digits,
                                                       bool keep_zero, int length) {
  std::memcpy(p, thirty_two_blanks, field_slack);
  // Sign and 0, each written over by what follows when it is not there.
  char* q = p + width - length;
  *q = '-';
  q += negative ? 1 : 0;
  *q = '0';
  q += keep_zero ? 1 : 0;
  *q++ = '.';
  if (digits <= 4) {  // the usual mantissas, from one group of four
    store_last_digits(q, (four_digit_values(rounded) + zero_bytes) << 32, digits);
  } else {
    store_last_digits(q, eight_digit_values(rounded) + zero_bytes, digits);
  }
  put_exponent_field(q + digits, exponent);
  return p + width;
}

// Iw.m: at least `min_digits` digits of |value| (none for zero when m is 0),
// a minus sign for a negative value, right-justified; asterisks when wider
// (layout_writer.cpp).
char* put_integer(char* p, long long value, int width, int min_digits);

// The fields outside the usual case (layout_writer.cpp).
char* put_fixed_in_general(char* p, double value, int width, int decimals);
char* put_exponent_in_general(char* p, double value, int width, int digits, bool keep_zero,
                              int length);

// Thrown for a real that is not a finite number (non_finite_result).
[[noreturn]] void not_finite(double value);

// Fw.d of a finite value: |value| rounded to d decimals; a minus sign
// whenever value < 0, also when the rounded number is zero, never for
// negative zero; the 0 before the point left out when only that makes the
// number fit (with no decimals it is the only digit and always kept).
// The usual fields are short fields rounded in 64-bit words; the others
// take the digit loops or std::to_chars.
[[gnu::always_inline]] inline char* put_fixed(char* p, double value, int width, int decimals) {
  std::uint64_t rounded = 0;
  const double magnitude = std::fabs(value);
  const bool usual =
      decimals >= 1 && decimals <= 7 && width <= short_field_width &&
      (magnitude == 0 || round_scaled_usual(decompose(magnitude), decimals, rounded));
  if (usual && rounded < short_field_limit) {
    return put_short_fixed(p, static_cast<std::uint32_t>(rounded), value < 0, width, decimals);
  }
  return put_fixed_in_general(p, value, width, decimals);
}

// Ew.d of a finite value: 0.d1d2...dd times 10**e with the d significant
// digits rounded from the exact value (ties to even); e as E+nn for
// |e| <= 99 and as +nnn beyond. Zero is 0.00...E+00. A 0 before the point
// when the field has room for it (keep_zero); a minus sign when value < 0;
// `length` the characters of the number, at most the width.
[[gnu::always_inline]] inline char* put_exponent(char* p, double value, int width, int digits) {
  const bool negative = value < 0;
  int length = (negative ? 1 : 0) + 1 + 1 + digits + 4;
  const bool keep_zero = length <= width;
  if (!keep_zero) --length;
  if (length > width) return put_asterisks(p, width);
  int exponent = 0;
  std::uint64_t rounded = 0;
  const bool usual =
      digits <= 8 && width <= short_field_width &&
      (value == 0 || usual_exponent_digits(std::fabs(value), digits, rounded, exponent));
  if (usual) {
    return put_short_exponent(p, static_cast<std::uint32_t>(rounded), exponent, negative, width,
                              digits, keep_zero, length);
  }
  return put_exponent_in_general(p, value, width, digits, keep_zero, length);
}

// Aw: right-justified when shorter than w, else its first w characters;
// A (width 0): the text at its own length.
inline char* put_text_value(char* p, std::string_view text, std::size_t width) {
  if (width == 0 || text.size() >= width) {
    const std::size_t n = width == 0 ? text.size() : width;
    std::memcpy(p, text.data(), n);
    return p + n;
  }
  p = put_blanks(p, width - text.size());
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// ---------------------------------------------------------------------------
// Records

// The records of one call, built in the stream's buffer after the bytes
// already waiting there; handed to the stream only when the whole call is
// written, so that a call that throws leaves nothing behind.
class record_writer {
 public:
  explicit record_writer(output_stream& out) : out_(out), p_(out.buffer + out.used) {}

  // Room for `n` more bytes and the slack after them; returns where they go.
  char* reserve(std::size_t n) {
    if (static_cast<std::size_t>(out_.buffer + output_buffer_size - p_) < n + field_slack) {
      make_room_for(n);
    }
    return p_;
  }
  void advance_to(char* p) { p_ = p; }

  // Positioning passed over becomes blanks once something follows it.
  char* reserve_after_skip(std::size_t skip, std::size_t n) {
    return put_blanks(reserve(skip + n), skip);
  }

  void end_record() {
    char* p = reserve(2);
    p[0] = '\r';
    p[1] = '\n';
    p_ = p + 2;
  }

  // What the call has written so far.
  std::string_view call_bytes() const {
    const char* start = out_.buffer + out_.used;
    return {start, static_cast<std::size_t>(p_ - start)};
  }

  void finish() { finish_call(out_, static_cast<std::size_t>(p_ - out_.buffer)); }

 private:
  // Hands the complete records before this call to the stream and moves the
  // call's bytes to the front of the buffer.
  void make_room_for(std::size_t n) {
    const auto pending = static_cast<std::size_t>(p_ - (out_.buffer + out_.used));
    make_room(out_, pending, n + field_slack);
    p_ = out_.buffer + out_.used + pending;
  }

  output_stream& out_;
  char* p_;  // where the next byte of the call goes
};

}  // namespace korvu::fields
