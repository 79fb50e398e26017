#include "engine/format/layout_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace korvu {

namespace {

[[noreturn]] void programming_error(const std::string& what) { throw std::logic_error(what); }

// ---------------------------------------------------------------------------
// Fields

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// Right-justifies `body` in `width` columns, or asterisks when it is wider.
std::string right_justify(std::string_view body, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (body.size() > w) return asterisks(width);
  std::string field(w - body.size(), ' ');
  field.append(body);
  return field;
}

// "NaN", "Infinity" or "-Infinity", right-justified.
std::string non_finite_field(double value, int width) {
  if (std::isnan(value)) return right_justify("NaN", width);
  return right_justify(value < 0 ? "-Infinity" : "Infinity", width);
}

// The decimal digits of |value| rounded as `format` with `precision` says:
// std::to_chars works on the exact binary value and breaks exact ties to the
// even digit, which is the rounding the fields need.
std::string exact_digits(double magnitude, std::chars_format format, int precision) {
  // Fixed form of the largest double: 309 digits, the point and the decimals.
  std::string buffer(static_cast<std::size_t>(330 + precision), '\0');
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, format, precision);
  if (result.ec != std::errc()) programming_error("number conversion failed");
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

// The field of a sign, an integer part, a point and the fraction. An integer
// part of 0 is left out when only that makes the number fit (`zero_optional`;
// with no decimals it is the only digit and always kept).
std::string number_field(bool negative, std::string_view integer_part, std::string_view rest,
                         int width, bool zero_optional) {
  std::string body = negative ? "-" : "";
  body.append(integer_part);
  body.append(rest);
  if (zero_optional && body.size() > static_cast<std::size_t>(width)) {
    body.erase(negative ? 1 : 0, 1);
  }
  return right_justify(body, width);
}

// The exponent of an Ew.d field: E+nn for |e| <= 99, +nnn beyond.
std::string exponent_field(int exponent) {
  const int magnitude = std::abs(exponent);
  std::string field = magnitude <= 99 ? "E" : "";
  field.push_back(exponent < 0 ? '-' : '+');
  const std::string digits = std::to_string(magnitude);
  field.append((magnitude <= 99 ? 2 : 3) - digits.size(), '0');
  field.append(digits);
  return field;
}

void check_width(int width, const char* descriptor) {
  if (width < 1) programming_error(std::string(descriptor) + " field needs a width of at least 1");
}

// ---------------------------------------------------------------------------
// Layouts

enum class item_kind { skip, text, slash, text_value, integer, fixed, exponent, group };

struct layout_item {
  item_kind kind;
  int repeat;  // kEw.d and k(...); 1 otherwise
  int width;   // columns (nX: n; A: -1 for the value's own length)
  int digits;  // Iw.m: m; Fw.d, Ew.d: d
  std::string text;
  std::vector<layout_item> inner;
};

class layout_parser {
 public:
  explicit layout_parser(std::string_view layout) : s_(layout) {}

  std::vector<layout_item> parse() {
    skip_blanks();
    if (!take('(')) fail("a layout starts with '('");
    std::vector<layout_item> items = parse_list();
    if (!take(')')) fail("')' expected");
    skip_blanks();
    if (p_ != s_.size()) fail("text after the closing ')'");
    return items;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    programming_error("malformed layout \"" + std::string(s_) + "\" at column " +
                      std::to_string(p_ + 1) + ": " + what);
  }

  bool at_end() const { return p_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : s_[p_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }
  void skip_blanks() {
    while (!at_end() && s_[p_] == ' ') ++p_;
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // A count of digits, or -1 when there is none.
  int number() {
    if (!is_digit(peek())) return -1;
    long value = 0;
    while (is_digit(peek())) {
      value = value * 10 + (s_[p_++] - '0');
      if (value > 9999) fail("number too large");
    }
    return static_cast<int>(value);
  }
  int required_number(const char* what) {
    const int n = number();
    if (n < 0) fail(std::string(what) + " expected");
    return n;
  }

  // Items up to (not including) the ')' that closes the list. Items are
  // separated by commas; a slash needs no comma on either side.
  std::vector<layout_item> parse_list() {
    std::vector<layout_item> items;
    bool need_item = false;  // after a comma
    for (;;) {
      skip_blanks();
      if (at_end() || peek() == ')') {
        if (need_item) fail("an item expected after ','");
        return items;
      }
      items.push_back(parse_item());
      const bool was_slash = items.back().kind == item_kind::slash;
      skip_blanks();
      if (take(',')) {
        need_item = true;
      } else if (was_slash || peek() == '/' || peek() == ')' || at_end()) {
        need_item = false;
      } else {
        fail("',' expected between items");
      }
    }
  }

  layout_item parse_item() {
    layout_item item{item_kind::skip, 1, 0, 0, {}, {}};
    if (take('/')) {
      item.kind = item_kind::slash;
      return item;
    }
    if (take('\'')) {
      item.kind = item_kind::text;
      item.text = quoted_text();
      return item;
    }
    const int count = number();
    if (count == 0) fail("a count of 0");
    if (count > 0) {
      if (take('X')) {
        item.width = count;
        return item;
      }
      if (take('(')) return group(count);
      if (!is_data_letter(peek())) fail("X, '(' or a data descriptor expected after a count");
      return data_descriptor(count);
    }
    if (take('T')) {
      if (!take('R')) fail("TRn expected");
      item.width = required_number("a column count");
      if (item.width == 0) fail("TR0");
      return item;
    }
    if (take('(')) return group(1);
    if (is_data_letter(peek())) return data_descriptor(1);
    fail("unknown item");
  }

  std::string quoted_text() {
    std::string text;
    for (;;) {
      if (at_end()) fail("unterminated quoted text");
      const char c = s_[p_++];
      if (c != '\'') {
        text.push_back(c);
      } else if (take('\'')) {
        text.push_back('\'');  // '' stands for one quote
      } else {
        return text;
      }
    }
  }

  layout_item group(int count) {
    layout_item item{item_kind::group, count, 0, 0, {}, parse_list()};
    if (!take(')')) fail("')' expected to close the group");
    if (item.inner.empty()) fail("an empty group");
    return item;
  }

  static bool is_data_letter(char c) { return c == 'A' || c == 'I' || c == 'F' || c == 'E'; }

  layout_item data_descriptor(int count) {
    layout_item item{item_kind::text_value, count, -1, 0, {}, {}};
    const char letter = s_[p_++];
    if (letter == 'A') {
      const int w = number();
      if (w == 0) fail("A0");
      item.width = w;  // -1: the value's own length
      return item;
    }
    item.width = required_number("a field width");
    if (item.width == 0) fail("a field width of 0");
    if (letter == 'I') {
      item.kind = item_kind::integer;
      item.digits = 1;
      if (take('.')) {
        item.digits = required_number("the minimum digits of Iw.m");
        if (item.digits > item.width) fail("Iw.m with m greater than w");
      }
      return item;
    }
    item.kind = letter == 'F' ? item_kind::fixed : item_kind::exponent;
    if (!take('.')) fail("'.' and the number of digits expected");
    item.digits = required_number("the number of digits");
    if (item.kind == item_kind::exponent && item.digits == 0) fail("Ew.0");
    return item;
  }

  std::string_view s_;
  std::size_t p_ = 0;
};

const char* kind_name(const layout_value& v) {
  if (std::holds_alternative<int>(v)) return "an integer";
  if (std::holds_alternative<double>(v)) return "a real";
  return "a text";
}

// Writes the records of one layout: the record under construction, the
// position in it, and the values still to be written.
class record_builder {
 public:
  record_builder(std::string_view layout, std::span<const layout_value> values)
      : layout_(layout), values_(values) {}

  std::string run(const std::vector<layout_item>& items) {
    walk(items);
    end_record();
    if (next_ < values_.size()) {
      programming_error("layout \"" + std::string(layout_) +
                        "\" has fewer data descriptors than the " + std::to_string(values_.size()) +
                        " values");
    }
    return std::move(out_);
  }

 private:
  // Returns false when a data descriptor found no value left: the record
  // ends there and nothing more of the layout is written.
  bool walk(const std::vector<layout_item>& items) {
    for (const layout_item& item : items) {
      for (int k = 0; k < item.repeat; ++k) {
        if (!write_item(item)) return false;
      }
    }
    return true;
  }

  bool write_item(const layout_item& item) {
    switch (item.kind) {
      case item_kind::skip:
        // Passed-over columns become blanks only when something follows.
        position_ += static_cast<std::size_t>(item.width);
        return true;
      case item_kind::text:
        put(item.text);
        return true;
      case item_kind::slash:
        end_record();
        return true;
      case item_kind::group:
        return walk(item.inner);
      default:
        break;
    }
    if (next_ == values_.size()) return false;
    write_value(item, values_[next_++]);
    return true;
  }

  // The field of a data descriptor; a value of another kind than the
  // descriptor writes is a programming error.
  void write_value(const layout_item& item, const layout_value& value) {
    const auto* text = std::get_if<std::string_view>(&value);
    const auto* n = std::get_if<int>(&value);
    const auto* x = std::get_if<double>(&value);
    if (item.kind == item_kind::text_value && text != nullptr) {
      put(format_text(*text, item.width));
    } else if (item.kind == item_kind::integer && n != nullptr) {
      put(format_integer(*n, item.width, item.digits));
    } else if (item.kind == item_kind::fixed && x != nullptr) {
      put(format_fixed(*x, item.width, item.digits));
    } else if (item.kind == item_kind::exponent && x != nullptr) {
      put(format_exponent(*x, item.width, item.digits));
    } else {
      programming_error("layout \"" + std::string(layout_) + "\": value " + std::to_string(next_) +
                        " is " + kind_name(value) + ", which its descriptor does not write");
    }
  }

  void put(std::string_view characters) {
    if (position_ > record_.size()) record_.append(position_ - record_.size(), ' ');
    record_.append(characters);
    position_ = record_.size();
  }

  void end_record() {
    out_.append(record_);
    out_.append("\r\n");
    record_.clear();
    position_ = 0;
  }

  std::string_view layout_;
  std::span<const layout_value> values_;
  std::size_t next_ = 0;
  std::string out_;
  std::string record_;
  std::size_t position_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------

// Iw.m: at least `min_digits` digits of |value| (none for zero when m is 0),
// a minus sign for a negative value, right-justified; asterisks when wider.
std::string format_integer(long long value, int width, int min_digits) {
  check_width(width, "I");
  if (min_digits < 0 || min_digits > width) programming_error("Iw.m needs 0 <= m <= w");
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
  if (digits.size() < static_cast<std::size_t>(min_digits)) {
    digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
  }
  if (value < 0) digits.insert(0, 1, '-');
  return right_justify(digits, width);
}

// Fw.d: |value| rounded to d decimals (exact value, ties to even); a minus
// sign whenever value < 0, also when the rounded number is zero, never for
// negative zero.
std::string format_fixed(double value, int width, int decimals) {
  check_width(width, "F");
  if (decimals < 0) programming_error("Fw.d needs d >= 0");
  if (!std::isfinite(value)) return non_finite_field(value, width);
  std::string digits = exact_digits(std::fabs(value), std::chars_format::fixed, decimals);
  const std::size_t point = decimals > 0 ? digits.find('.') : digits.size();
  if (decimals == 0) digits.push_back('.');
  const std::string_view all = digits;
  const std::string_view integer_part = all.substr(0, point);
  return number_field(value < 0, integer_part, all.substr(point), width,
                      integer_part == "0" && decimals > 0);
}

// Ew.d: 0.d1d2...dd times 10**e with the d significant digits rounded from
// the exact value (ties to even); e as E+nn for |e| <= 99 and as +nnn
// beyond. Zero is 0.00...E+00.
std::string format_exponent(double value, int width, int digits) {
  check_width(width, "E");
  if (digits < 1) programming_error("Ew.d needs d >= 1");
  if (!std::isfinite(value)) return non_finite_field(value, width);
  std::string mantissa = ".";
  int exponent = 0;
  if (value == 0) {
    mantissa.append(static_cast<std::size_t>(digits), '0');
  } else {
    // d.ddd...e+xx: the same digits, with the point one place further left.
    const std::string sci =
        exact_digits(std::fabs(value), std::chars_format::scientific, digits - 1);
    const std::size_t e = sci.find('e');
    mantissa.push_back(sci[0]);
    if (digits > 1) mantissa.append(sci, 2, e - 2);
    exponent = std::stoi(sci.substr(e + 1)) + 1;
  }
  return number_field(value < 0, "0", mantissa + exponent_field(exponent), width, true);
}

// Aw: right-justified when shorter than w, else its first w characters;
// A (width < 0): the text at its own length.
std::string format_text(std::string_view text, int width) {
  if (width < 0) return std::string(text);
  check_width(width, "A");
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::string format_layout(std::string_view layout, std::span<const layout_value> values) {
  const std::vector<layout_item> items = layout_parser(layout).parse();
  return record_builder(layout, values).run(items);
}

std::string format_layout(std::string_view layout, std::initializer_list<layout_value> values) {
  return format_layout(layout, std::span<const layout_value>(values.begin(), values.size()));
}

void write_layout(output_stream& out, std::string_view layout,
                  std::span<const layout_value> values) {
  put_text(out, format_layout(layout, values));
}

void write_layout(output_stream& out, std::string_view layout,
                  std::initializer_list<layout_value> values) {
  put_text(out, format_layout(layout, values));
}

std::string format_list(std::initializer_list<int> values) {
  std::string record;
  for (const int value : values) record.append(format_integer(value, 12));
  record.append("\r\n");
  return record;
}

void write_list(output_stream& out, std::initializer_list<int> values) {
  put_text(out, format_list(values));
}

}  // namespace korvu
