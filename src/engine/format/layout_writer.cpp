#include "engine/format/layout_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/model/input_error.h"

namespace korvu {

namespace {

[[noreturn]] void programming_error(const std::string& what) { throw std::logic_error(what); }

// ---------------------------------------------------------------------------
// Fields, written at `p`; each returns the position after its field.

char* put_blanks(char* p, std::size_t n) {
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

// Fw.d of a finite value: |value| rounded to d decimals (std::to_chars works
// on the exact binary value and breaks exact ties to the even digit); a
// minus sign whenever value < 0, also when the rounded number is zero, never
// for negative zero; the 0 before the point left out when only that makes
// the number fit (with no decimals it is the only digit and always kept).
char* put_fixed(char* p, double value, int width, int decimals) {
  char digits[fixed_buffer_size];
  const auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) programming_error("number conversion failed");
  std::string_view body(digits, static_cast<std::size_t>(result.ptr - digits));
  const bool negative = value < 0;
  // With no decimals the point follows the digits.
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

// Ew.d of a finite value: 0.d1d2...dd times 10**e with the d significant
// digits rounded from the exact value (ties to even); e as E+nn for
// |e| <= 99 and as +nnn beyond. Zero is 0.00...E+00. A 0 before the point
// when the field has room for it; a minus sign when value < 0.
char* put_exponent(char* p, double value, int width, int digits) {
  const auto d = static_cast<std::size_t>(digits);
  char sci[exponent_buffer_size];
  const char* mantissa_first = sci;  // the first significant digit
  const char* mantissa_rest = sci;   // the others, d - 1 of them
  int exponent = 0;
  if (value == 0) {
    std::memset(sci, '0', d);
    mantissa_rest = sci + 1;
  } else {
    // d.ddd...e+xx: the same digits, with the point one place further left.
    const auto result = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                      std::chars_format::scientific, digits - 1);
    if (result.ec != std::errc()) programming_error("number conversion failed");
    mantissa_rest = sci + 2;
    const char* e = sci + (d > 1 ? d + 1 : 1);
    const bool negative_exponent = e[1] == '-';
    for (const char* c = e + 2; c < result.ptr; ++c) exponent = exponent * 10 + (*c - '0');
    if (negative_exponent) exponent = -exponent;
    exponent += 1;
  }
  const bool negative = value < 0;
  const auto w = static_cast<std::size_t>(width);
  std::size_t length = (negative ? 1 : 0) + 1 + 1 + d + 4;
  const bool zero = length <= w;
  if (!zero) --length;
  if (length > w) return put_asterisks(p, width);
  p = put_blanks(p, w - length);
  if (negative) *p++ = '-';
  if (zero) *p++ = '0';
  *p++ = '.';
  *p++ = *mantissa_first;
  std::memcpy(p, mantissa_rest, d - 1);
  p += d - 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude <= 99) *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  if (magnitude > 99) *p++ = static_cast<char>('0' + magnitude / 100);
  *p++ = static_cast<char>('0' + magnitude / 10 % 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return p;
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

// "NaN", "Infinity" or "-Infinity", right-justified.
std::string non_finite_field(double value, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  const std::string_view text = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
  put_right(field.data(), text, width);
  return field;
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
  explicit record_writer(output_stream& out) : out_(out), start_(out.used), end_(out.used) {}

  // Room for `n` more bytes; returns where they go.
  char* reserve(std::size_t n) {
    if (end_ + n > output_buffer_size) {
      const std::size_t pending = end_ - start_;
      make_room(out_, pending, n);
      start_ = out_.used;
      end_ = start_ + pending;
    }
    return out_.buffer + end_;
  }
  void advance_to(const char* p) { end_ = static_cast<std::size_t>(p - out_.buffer); }

  // Positioning passed over becomes blanks once something follows it.
  char* reserve_after_skip(std::size_t skip, std::size_t n) {
    return put_blanks(reserve(skip + n), skip);
  }

  void end_record() {
    char* p = reserve(2);
    p[0] = '\r';
    p[1] = '\n';
    end_ += 2;
  }

  void finish() { finish_call(out_, end_); }

 private:
  output_stream& out_;
  std::size_t start_;
  std::size_t end_;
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
    const layout_value& value = values[next];
    if (step.kind == layout_step_kind::text_value) {
      const auto* text = std::get_if<std::string_view>(&value);
      if (text == nullptr) wrong_value(layout, next, value);
      char* p = w.reserve_after_skip(skip, step.width == 0 ? text->size() : step.width);
      w.advance_to(put_text_value(p, *text, step.width));
    } else if (step.kind == layout_step_kind::integer) {
      const int* n = std::get_if<int>(&value);
      if (n == nullptr) wrong_value(layout, next, value);
      char* p = w.reserve_after_skip(skip, step.width);
      w.advance_to(put_integer(p, *n, step.width, step.digits));
    } else {
      const double* x = std::get_if<double>(&value);
      if (x == nullptr) wrong_value(layout, next, value);
      if (!std::isfinite(*x)) not_finite(*x);
      char* p = w.reserve_after_skip(skip, step.width);
      w.advance_to(step.kind == layout_step_kind::fixed
                       ? put_fixed(p, *x, step.width, step.digits)
                       : put_exponent(p, *x, step.width, step.digits));
    }
    skip = 0;
    ++next;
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

void layout_values::push_back(const layout_value& value) {
  if (size_ == capacity) programming_error("more than 16 values for one record");
  values_[size_++] = value;
}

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

std::string format_layout(const record_layout& layout,
                          std::initializer_list<layout_value> values) {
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
  std::string field(static_cast<std::size_t>(width), ' ');
  put_integer(field.data(), value, width, min_digits);
  return field;
}

std::string format_fixed(double value, int width, int decimals) {
  check_width(width, "F");
  if (decimals < 0 || decimals > 255) programming_error("Fw.d needs 0 <= d <= 255");
  if (!std::isfinite(value)) return non_finite_field(value, width);
  std::string field(static_cast<std::size_t>(width), ' ');
  put_fixed(field.data(), value, width, decimals);
  return field;
}

std::string format_exponent(double value, int width, int digits) {
  check_width(width, "E");
  if (digits < 1 || digits > 255) programming_error("Ew.d needs 1 <= d <= 255");
  if (!std::isfinite(value)) return non_finite_field(value, width);
  std::string field(static_cast<std::size_t>(width), ' ');
  put_exponent(field.data(), value, width, digits);
  return field;
}

std::string format_text(std::string_view text, int width) {
  if (width < 0) return std::string(text);
  check_width(width, "A");
  std::string field(static_cast<std::size_t>(width), ' ');
  put_text_value(field.data(), text, static_cast<std::size_t>(width));
  return field;
}

}  // namespace korvu
