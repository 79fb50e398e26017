#include "engine/format/layout_writer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/format/wide_product.h"
#include "engine/model/input_error.h"

namespace korvu {

namespace {

[[noreturn]] void programming_error(const std::string& what) { throw std::logic_error(what); }

// ---------------------------------------------------------------------------
// Fields, written at `p`; each returns the position after its field.

// Every place a field is written to has `field_slack` bytes of room after
// it, so that the blanks of a short field are stored as one block of 32
// (what lies beyond the field is written over next or never handed over).
constexpr std::size_t field_slack = 32;
constexpr char thirty_two_blanks[] = "                                ";

char* put_blanks(char* p, std::size_t n) {
  if (n <= field_slack) {
    std::memcpy(p, thirty_two_blanks, field_slack);
    return p + n;
  }
  std::memset(p, ' ', n);
  return p + n;
}

char* put_asterisks(char* p, int width) {
  std::memset(p, '*', static_cast<std::size_t>(width));
  return p + width;
}

// `body` right-justified in `width` columns, or asterisks when it is wider.
char* put_right(char* p, std::string_view body, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (body.size() > w) return put_asterisks(p, width);
  p = put_blanks(p, w - body.size());
  std::memcpy(p, body.data(), body.size());
  return p + body.size();
}

// Iw.m: at least `min_digits` digits of |value| (none for zero when m is 0),
// a minus sign for a negative value, right-justified; asterisks when wider.
char* put_integer(char* p, long long value, int width, int min_digits) {
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  char digits[24];
  char* end = digits;
  if (magnitude != 0) end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const auto count = static_cast<std::size_t>(end - digits);
  const auto m = static_cast<std::size_t>(min_digits);
  const std::size_t zeros = count < m ? m - count : 0;
  const std::size_t length = (value < 0 ? 1 : 0) + zeros + count;
  if (length > static_cast<std::size_t>(width)) return put_asterisks(p, width);
  p = put_blanks(p, static_cast<std::size_t>(width) - length);
  if (value < 0) *p++ = '-';
  p = static_cast<char*>(std::memset(p, '0', zeros)) + zeros;
  std::memcpy(p, digits, count);
  return p + count;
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

constexpr std::uint64_t powers_of_ten[20] = {1u,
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

// round(n / 2^k), ties to even; false when it does not fit 64 bits. n is
// below 2^117 (a 53-bit significand times at most 10^19), k above 0.
bool round_shift(const uint128& n, int k, std::uint64_t& rounded) {
  if (k < 64) return round_shift_in_words(n, k, rounded);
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

// round(m * 2^e * 10^s), ties to even, for -19 <= s <= 19; false when the
// result does not fit 64 bits or s is out of that range.
bool round_scaled_in_general(const binary_value& x, int s, std::uint64_t& rounded) {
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

// The same in the fields' usual case, a value from 2^-11 to 2^53 times at
// most 10^19 (false for any other), in 64-bit words.
[[gnu::always_inline]] inline bool round_scaled_usual(const binary_value& x, int s,
                                                      std::uint64_t& rounded) {
  if (s < 0 || s > 19 || x.e >= 0 || x.e <= -64) return false;
  return round_shift_in_words(wide_product(x.m, powers_of_ten[s]), -x.e, rounded);
}

inline bool round_scaled(const binary_value& x, int s, std::uint64_t& rounded) {
  return round_scaled_usual(x, s, rounded) || round_scaled_in_general(x, s, rounded);
}

// The number of decimal digits of v (1 for 0).
int digit_count(std::uint64_t v) {
  // floor(log10 v) from the bit width, one too small at most.
  const int estimate = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  const int n = estimate + (estimate < 20 && v >= powers_of_ten[estimate] ? 1 : 0);
  return n > 0 ? n : 1;
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` lowest decimal digits of v backwards, ending before
// `end`, and drops them from v; returns the position of the first.
template <class Unsigned>
char* put_digit_pairs(char* end, Unsigned& v, int count) {
  for (; count >= 2; count -= 2) {
    const Unsigned pair = v % 100;
    v /= 100;
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * pair, 2);
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return end;
}

char* put_digits_before(char* end, std::uint64_t& v, int count) {
  if (v > UINT32_MAX) return put_digit_pairs(end, v, count);
  auto w = static_cast<std::uint32_t>(v);  // the usual case: 32-bit arithmetic is faster
  end = put_digit_pairs(end, w, count);
  v = w;
  return end;
}

// floor(log10 |x|) + 1 from the binary exponent b of |x| (2^b <= |x| <
// 2^(b + 1)): the product with 78913 / 2^18 is floor(b log10 2) for every
// binary exponent of a double, so this is the decimal exponent of |x| or one
// less.
int decimal_exponent_at_most(int binary_exponent) { return ((binary_exponent * 78913) >> 18) + 1; }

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

// The same for the usual fields (round_scaled_usual), false for others: E
// from decimal_exponent_at_most is the exponent or one less, so a rounded R
// above 10^d takes the next exponent, and R = 10^d is the carry of
// 9.9996 to 0.100E+02.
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

// Short fields: the usual number fields of the report (at most 32 columns,
// at most eight digits) are written from the digits of the rounded integer,
// eight at a time in one 64-bit word: 32 blanks, then the number from its
// first character on, each word store ending in the slack after the field.
// Everything else takes the digit loops below. Both write the same
// characters; only the way of putting them differs.

constexpr int short_field_width = 32;
constexpr std::uint32_t short_field_limit = 100000000;  // the eight digits
constexpr std::uint64_t zero_bytes = 0x3030303030303030u;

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
constexpr exponent_field_table exponent_fields = [] {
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

// Fw.d of |value| rounded to the integer `rounded` (d decimals), digit by
// digit: any width, any number of decimals.
char* put_fixed_digits(char* p, std::uint64_t rounded, bool negative, int width, int decimals) {
  const int sign = negative ? 1 : 0;
  const int count = digit_count(rounded);
  int integer_digits = count > decimals ? count - decimals : 1;
  int length = sign + integer_digits + 1 + decimals;
  if (length > width && decimals > 0 && count <= decimals) {
    integer_digits = 0;  // the optional 0
    --length;
  }
  if (length > width) return put_asterisks(p, width);
  put_blanks(p, static_cast<std::size_t>(width - length));
  char* const end = p + width;
  char* q = end;
  if (decimals == 0) *--q = '.';
  q = put_digits_before(q, rounded, decimals);
  if (decimals > 0) *--q = '.';
  q = put_digits_before(q, rounded, integer_digits);
  if (negative) *--q = '-';
  return end;
}

// Fw.d of a finite value: |value| rounded to d decimals; a minus sign
// whenever value < 0, also when the rounded number is zero, never for
// negative zero; the 0 before the point left out when only that makes the
// number fit (with no decimals it is the only digit and always kept).
// The usual fields are short fields rounded in 64-bit words; the others
// take the digit loops or std::to_chars.
[[gnu::noinline]] char* put_fixed_in_general(char* p, double value, int width, int decimals) {
  const double magnitude = std::fabs(value);
  const bool negative = value < 0;
  std::uint64_t rounded = 0;
  if (magnitude != 0 && !round_scaled(decompose(magnitude), decimals, rounded)) {
    return put_fixed_by_to_chars(p, magnitude, negative, width, decimals);
  }
  return put_fixed_digits(p, rounded, negative, width, decimals);
}

char* put_fixed(char* p, double value, int width, int decimals) {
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
[[gnu::noinline]] char* put_exponent_in_general(char* p, double value, int width, int digits,
                                                bool keep_zero, int length) {
  int exponent = 0;
  std::uint64_t rounded = 0;
  const bool integer_digits =
      value == 0 || exponent_digits(std::fabs(value), digits, rounded, exponent);
  put_blanks(p, static_cast<std::size_t>(width - length));
  char* const end = p + width;
  char* q = end - 4;  // the exponent field
  if (integer_digits) {
    q = put_digits_before(q, rounded, digits);
  } else {
    q -= digits;
    exponent_chars(q, std::fabs(value), digits, exponent);
  }
  *--q = '.';
  if (keep_zero) *--q = '0';
  if (value < 0) *--q = '-';
  put_exponent_field(end - 4, exponent);
  return end;
}

char* put_exponent(char* p, double value, int width, int digits) {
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
char* put_text_value(char* p, std::string_view text, std::size_t width) {
  if (width == 0 || text.size() >= width) {
    const std::size_t n = width == 0 ? text.size() : width;
    std::memcpy(p, text.data(), n);
    return p + n;
  }
  p = put_blanks(p, width - text.size());
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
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

[[noreturn]] void wrong_value(const record_layout& layout, std::size_t index,
                              const layout_value& value) {
  programming_error("layout \"" + layout.text() + "\": value " + std::to_string(index + 1) +
                    " is " + kind_name(value) + ", which its descriptor does not write");
}

[[noreturn]] void not_finite(double value) {
  throw non_finite_result(std::string("a result to be written is ") +
                          (std::isnan(value) ? "not a number" : "infinite"));
}

// The records of one call to `out`, and the same bytes to `copy` when it is
// given.
void write_records(output_stream& out, const record_layout& layout,
                   std::span<const layout_value> values, output_stream* copy = nullptr) {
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
      if (!std::isfinite(*x)) not_finite(*x);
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
  if (copy != nullptr) put_text(*copy, w.call_bytes());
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

void write_layout_to_both(output_stream& first, output_stream& second, const record_layout& layout,
                          std::initializer_list<layout_value> values) {
  write_records(first, layout, std::span<const layout_value>(values.begin(), values.size()),
                &second);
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
