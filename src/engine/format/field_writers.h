#pragma once
// The field writers of the layout writer and the record under
// construction, shared by write_layout (which walks a layout's steps when it
// runs) and write_record (whose steps the compiler walks). Not an interface
// of the engine: use layout_writer.h.
//
// Each field writer writes its field at `p` and returns the position after
// it; every place a field is written to has `field_slack` bytes of room
// after it. Reals are rounded from their exact binary value, ties to even:
// the usual fields (fewer than 2^30 units of the last digit kept, at most
// eight digits in an exponent field) here from one product in double
// precision wherever that gives the exact rounding, every other field in
// the general path of layout_writer.cpp. Digits are written from the end of
// the field backwards, two at a time.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/format/exact_powers_of_ten.h"
#include "engine/format/output_stream.h"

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

inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// ---------------------------------------------------------------------------
// Digits, written backwards from the end of their place: a number field
// knows where its last character goes, not where its first one does.

// The `count` lowest decimal digits of v (leading zeros included), two at a
// time, ending before `end`; drops them from v and returns the position of
// the first.
template <class Unsigned>
[[gnu::always_inline]] inline char* put_last_digits(char* end, Unsigned& v, int count) {
  for (; count >= 2; count -= 2) {
    const auto pair = static_cast<unsigned>(v % 100);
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

// All digits of v, at least one (0 is written as 0), ending before `end`;
// returns the position of the first.
template <class Unsigned>
[[gnu::always_inline]] inline char* put_all_digits(char* end, Unsigned v) {
  while (v >= 100) {
    const auto pair = static_cast<unsigned>(v % 100);
    v /= 100;
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * pair, 2);
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * static_cast<unsigned>(v), 2);
    return end;
  }
  *--end = static_cast<char>('0' + v);
  return end;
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

// Fw.d of |value| rounded to the integer `rounded` (d decimals): the
// decimals, the point, the integer part (a 0 when it is zero, left out when
// only that makes the number fit; with no decimals it is the only digit and
// always kept), a minus sign when `negative`; asterisks when it does not fit.
template <class Unsigned>
[[gnu::always_inline]] inline char* put_fixed_digits(char* p, Unsigned rounded, bool negative,
                                                     int width, int decimals) {
  // The columns left for the digits of the integer part.
  const int room = width - 1 - decimals - (negative ? 1 : 0);
  if (room < (decimals == 0 ? 1 : 0)) return put_asterisks(p, width);
  put_blanks(p, static_cast<std::size_t>(width));
  char* const end = p + width;
  char* q = put_last_digits(end, rounded, decimals);
  *--q = '.';
  // `rounded` is now the integer part.
  if (room < 20 && rounded >= powers_of_ten[room]) return put_asterisks(p, width);
  if (rounded != 0 || room > 0) q = put_all_digits(q, rounded);
  if (negative) *--q = '-';
  return end;
}

// Ew.d of the d significant digits `rounded` (10^(d - 1) <= rounded < 10^d,
// or 0 for a zero value) with the exponent field of e, a 0 before the point
// when keep_zero, a minus sign when `negative`, right-justified; the caller
// has checked that the number fits the field.
template <class Unsigned>
[[gnu::always_inline]] inline char* put_exponent_digits(char* p, Unsigned rounded, int exponent,
                                                        bool negative, int width, int digits,
                                                        bool keep_zero) {
  put_blanks(p, static_cast<std::size_t>(width));
  char* const end = p + width;
  put_exponent_field(end - 4, exponent);
  char* q = put_last_digits(end - 4, rounded, digits);
  *--q = '.';
  if (keep_zero) *--q = '0';
  if (negative) *--q = '-';
  return end;
}

// ---------------------------------------------------------------------------
// Rounding. The fields need round(|x| * 10^s) from the exact value of x, to
// the nearest integer and an exact tie to the even one. The usual fields
// take it from one product (or quotient) in double precision; the others,
// and the few values where that is not certain, from the exact binary value
// in integer arithmetic (layout_writer.cpp).

// round(P), ties to even, from y: the exact value P = |x| * 10^s rounded
// once to a double (a product or quotient with an exact power of ten).
// Rounding to a double keeps the order of numbers, and every half k + 1/2
// below 2^30 is a double, so y lies on the same side of each half as P, or
// on it. Then y rounds as P does, unless it lies exactly on a half (P an
// exact tie, or rounded onto one): false then, and for y from 2^30 on or not
// a number; the caller then takes the exact path.
[[gnu::always_inline]] inline bool round_in_double(double y, std::uint32_t& rounded) {
  if (!(y < 0x1p30)) return false;
  const auto whole = static_cast<std::int32_t>(y);         // y >= 0: its integer part
  const double fraction = y - static_cast<double>(whole);  // exact
  if (fraction == 0.5) return false;
  rounded = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// floor(log10 |x|) + 1 from the binary exponent b of |x| (2^b <= |x| <
// 2^(b + 1)): the product with 78913 / 2^18 is floor(b log10 2) for every
// binary exponent of a double, so this is the decimal exponent of |x| or one
// less.
[[gnu::always_inline]] inline int decimal_exponent_at_most(int binary_exponent) {
  return ((binary_exponent * 78913) >> 18) + 1;
}

// The d significant digits of |x| > 0, rounded, as an integer R with
// 10^(d - 1) <= R < 10^d, and the exponent E with |x| ~ R / 10^d * 10^E, by
// round_in_double, for a normal |x| and d <= 8; false where that does not
// give them. E from decimal_exponent_at_most is the exponent or one less, so
// a rounded R above 10^d takes the next exponent, and R = 10^d is the carry
// of 9.9996 to 0.100E+02.
[[gnu::always_inline]] inline bool exponent_digits_in_double(double magnitude, int digits,
                                                             std::uint32_t& rounded,
                                                             int& exponent) {
  const auto biased = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF || digits > 8) return false;
  int e = decimal_exponent_at_most(biased - 1023);
  const auto low = static_cast<std::uint32_t>(powers_of_ten[digits - 1]);
  const auto high = static_cast<std::uint32_t>(powers_of_ten[digits]);
  // |x| * 10^(d - e), by a product or a quotient with an exact power.
  const auto scaled = [magnitude](int s) {
    return s >= 0 ? magnitude * exact_powers_of_ten[s] : magnitude / exact_powers_of_ten[-s];
  };
  std::uint32_t r = 0;
  if (digits - e > largest_exact_power_of_ten || digits - e < 1 - largest_exact_power_of_ten ||
      !round_in_double(scaled(digits - e), r)) {
    return false;
  }
  if (r > high) {
    ++e;
    if (!round_in_double(scaled(digits - e), r)) return false;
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

// Iw.m: at least `min_digits` digits of |value| (none for zero when m is 0),
// a minus sign for a negative value, right-justified; asterisks when wider.
[[gnu::always_inline]] inline char* put_integer(char* p, long long value, int width,
                                                int min_digits) {
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  // Digits of the magnitude, zeros added up to m.
  int count = 0;
  for (unsigned long long v = magnitude; v != 0; v /= 10) ++count;
  if (count < min_digits) count = min_digits;
  if ((value < 0 ? 1 : 0) + count > width) return put_asterisks(p, width);
  put_blanks(p, static_cast<std::size_t>(width));
  char* const end = p + width;
  char* q = put_last_digits(end, magnitude, count);
  if (value < 0) *--q = '-';
  return end;
}

// The fields outside the usual case (layout_writer.cpp); a value that is
// not finite, which never takes the usual way, is thrown there.
char* put_fixed_in_general(char* p, double value, int width, int decimals);
char* put_exponent_in_general(char* p, double value, int width, int digits, bool keep_zero);

// Thrown for a real that is not a finite number (non_finite_result).
[[noreturn]] void not_finite(double value);

// Fw.d of a finite value (else not_finite): |value| rounded to d decimals;
// a minus sign whenever value < 0, also when the rounded number is zero,
// never for negative zero.
[[gnu::always_inline]] inline char* put_fixed(char* p, double value, int width, int decimals) {
  std::uint32_t rounded = 0;
  if (decimals <= largest_exact_power_of_ten &&
      round_in_double(std::fabs(value) * exact_powers_of_ten[decimals], rounded)) {
    return put_fixed_digits(p, rounded, value < 0, width, decimals);
  }
  return put_fixed_in_general(p, value, width, decimals);
}

// Ew.d of a finite value: 0.d1d2...dd times 10**e with the d significant
// digits rounded from the exact value (ties to even); e as E+nn for
// |e| <= 99 and as +nnn beyond. Zero is 0.00...E+00. A 0 before the point
// when the field has room for it; a minus sign when value < 0. A value that
// is not finite: not_finite.
[[gnu::always_inline]] inline char* put_exponent(char* p, double value, int width, int digits) {
  const bool negative = value < 0;
  const int length = (negative ? 1 : 0) + 1 + 1 + digits + 4;
  const bool keep_zero = length <= width;
  if (length - (keep_zero ? 0 : 1) > width) {
    if (!std::isfinite(value)) not_finite(value);
    return put_asterisks(p, width);
  }
  int exponent = 0;
  std::uint32_t rounded = 0;
  if (value == 0 || exponent_digits_in_double(std::fabs(value), digits, rounded, exponent)) {
    return put_exponent_digits(p, rounded, exponent, negative, width, digits, keep_zero);
  }
  return put_exponent_in_general(p, value, width, digits, keep_zero);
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
