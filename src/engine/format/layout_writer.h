#pragma once
// The one writer of fixed-layout records. A layout is a record_layout: the
// edit-descriptor notation of the report, written exactly as it stands next
// to the routine that uses it and parsed when the program is compiled, for
// example
//   constexpr record_layout name_layout{"(5X, 'Name of output file         : ', A, A)"};
// Values are ints, doubles and texts, taken in order; when a data descriptor
// finds no value left, the record ends there. Every record ends with CR LF.
// Reals are rounded from their exact binary value with ties to even; a field
// too narrow for its value is filled with asterisks.
//
// A real that is not a finite number is never written: the call throws
// non_finite_result. A value of the wrong kind for its descriptor, or more
// values than data descriptors, is a programming error (std::logic_error).
// Either way nothing of that call is written.
//
// The records of a call are built straight into the stream's buffer:
// write_layout, write_record and write_list allocate no memory.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/format/field_writers.h"
#include "engine/format/output_stream.h"
#include "engine/format/record_layout.h"

namespace korvu {

using layout_value = std::variant<int, double, std::string_view>;

// The values of a record put together at run time (rows whose columns depend
// on the table), without allocating.
class layout_values {
 public:
  static constexpr std::size_t capacity = 16;

  void push_back(const layout_value& value) {  // std::logic_error when full
    if (size_ == capacity) overflow();
    values_[size_++] = value;
  }
  void append(std::initializer_list<layout_value> values) {
    for (const layout_value& v : values) push_back(v);
  }
  operator std::span<const layout_value>() const { return {values_.data(), size_}; }

 private:
  [[noreturn]] static void overflow();

  std::array<layout_value, capacity> values_{};
  std::size_t size_ = 0;
};

void write_layout(output_stream& out, const record_layout& layout,
                  std::span<const layout_value> values);
void write_layout(output_stream& out, const record_layout& layout,
                  std::initializer_list<layout_value> values = {});

// The records a layout produces for the values, CR LF after each.
std::string format_layout(const record_layout& layout, std::span<const layout_value> values);
std::string format_layout(const record_layout& layout,
                          std::initializer_list<layout_value> values = {});

// One record whose layout and values the compiler knows, written as
// write_layout writes it with the layout's steps walked by the compiler (the
// rows of the capacity tables and of the load steps, thousands in a run).
// The layout is one record of positioning, quoted text and the descriptors
// Aw, Iw.m, Fw.d and Ew.d (no slash, no group, no A without a width), and
// the values are as many as its data descriptors, each of its descriptor's
// kind (std::string_view for Aw, int for Iw.m, double for Fw.d and Ew.d): a
// layout or values outside these rules do not compile.
template <const record_layout& layout, class... Values>
void write_record(output_stream& out, const Values&... values);
// The same record to two streams (the report and the plot data file),
// formatted once.
template <const record_layout& layout, class... Values>
void write_record_to_both(output_stream& first, output_stream& second, const Values&... values);

// A real field formatted ahead by one descriptor (Fw.d or Ew.d: kind, width,
// digits), for a value that several records print with that descriptor: the
// plot row repeats four fields of the capacity table's row, and a
// load-transfer segment's distance is the same in every load step.
// write_record takes it in place of the value where a descriptor of the same
// kind, width and digits stands, and copies its characters (another
// descriptor does not compile).
//
// Its characters are held in whole 8-byte words, the last one padded with
// what follows the field (blanks), and are copied whole: a field of 7 or 10
// bytes copied as overlapping pieces, and read again soon after, makes the
// processor wait for each piece's store to complete before the read; whole
// words are passed on at once. Where it is written into a record the
// padding lands in the slack after the field, which the next step writes
// over.
template <layout_step_kind kind, int width, int digits>
struct formatted_field {
  static constexpr std::size_t stored = (static_cast<std::size_t>(width) + 7) / 8 * 8;
  char text[stored];
};

// The formatted field of data descriptor `field` (0 the first) of `layout`.
template <const record_layout& layout, std::size_t field>
struct formatted_field_type;
template <const record_layout& layout, std::size_t field>
using formatted_field_of = typename formatted_field_type<layout, field>::type;

// `value` formatted by data descriptor `field` of `layout`, an Fw.d or
// Ew.d; throws non_finite_result for a real that is not finite.
template <const record_layout& layout, std::size_t field>
formatted_field_of<layout, field> format_field(double value);

// Free-form (list) output of one record: each integer right-justified in 12
// columns; no values give an empty record.
void write_list(output_stream& out, std::initializer_list<int> values = {});
std::string format_list(std::initializer_list<int> values = {});

// Single fields, as the layouts write them (also used by tests and messages).
// A real that is not finite gives NaN, Infinity or -Infinity, right-justified
// (asterisks when the field is narrower).
std::string format_integer(long long value, int width, int min_digits = 1);
std::string format_fixed(double value, int width, int decimals);
std::string format_exponent(double value, int width, int digits);
std::string format_text(std::string_view text, int width);  // Aw; width < 0 for A

// ---------------------------------------------------------------------------
// write_record

namespace record_steps {

constexpr bool is_data(layout_step_kind kind) {
  return kind == layout_step_kind::text_value || kind == layout_step_kind::integer ||
         kind == layout_step_kind::fixed || kind == layout_step_kind::exponent;
}

// Whether the steps are those of one record that write_record writes.
constexpr bool one_plain_record(const record_layout& layout) {
  for (const layout_step& step : layout.steps()) {
    const bool text = step.kind == layout_step_kind::text;
    const bool text_value = step.kind == layout_step_kind::text_value && step.width > 0;
    const bool number = step.kind == layout_step_kind::integer ||
                        step.kind == layout_step_kind::fixed ||
                        step.kind == layout_step_kind::exponent;
    if (!text && !text_value && !number) return false;
  }
  return true;
}

constexpr std::size_t data_steps_before(const record_layout& layout, std::size_t end) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < end; ++i) n += is_data(layout.steps()[i].kind) ? 1 : 0;
  return n;
}

// The bytes of the record with its CR LF.
constexpr std::size_t record_bytes(const record_layout& layout) {
  std::size_t n = 2;
  for (const layout_step& step : layout.steps()) n += step.skip + step.width;
  return n;
}

// The data descriptor number `field` (0 the first) of the layout.
constexpr layout_step data_step(const record_layout& layout, std::size_t field) {
  for (const layout_step& step : layout.steps()) {
    if (is_data(step.kind) && field-- == 0) return step;
  }
  return layout_step{};
}

template <class T>
struct is_formatted_field : std::false_type {};
template <layout_step_kind kind, int width, int digits>
struct is_formatted_field<formatted_field<kind, width, digits>> : std::true_type {};

// Step i of the layout at p, with the values of the record; the position
// after it.
template <const record_layout& layout, std::size_t i, class Values>
[[gnu::always_inline]] inline char* write_step(char* p, const Values& values) {
  constexpr layout_step step = layout.steps()[i];
  if constexpr (step.skip > 0) p = fields::put_blanks(p, step.skip);
  if constexpr (step.kind == layout_step_kind::text) {
    constexpr std::string_view text = layout.piece(step.piece).substr(step.at, step.width);
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  } else {
    const auto& value = std::get<data_steps_before(layout, i)>(values);
    using value_type = std::remove_cvref_t<decltype(value)>;
    if constexpr (step.kind == layout_step_kind::text_value) {
      static_assert(std::is_same_v<value_type, std::string_view>, "Aw takes a std::string_view");
      return fields::put_text_value(p, value, step.width);
    } else if constexpr (step.kind == layout_step_kind::integer) {
      static_assert(std::is_same_v<value_type, int>, "Iw.m takes an int");
      return fields::put_integer(p, value, step.width, step.digits);
    } else if constexpr (is_formatted_field<value_type>::value) {
      static_assert(std::is_same_v<value_type, formatted_field<step.kind, step.width, step.digits>>,
                    "a formatted field goes where the descriptor it was formatted by stands");
      static_assert(sizeof value.text <= step.width + fields::field_slack);
      std::memcpy(p, value.text, sizeof value.text);
      return p + step.width;
    } else {
      static_assert(std::is_same_v<value_type, double>, "Fw.d and Ew.d take a double");
      if constexpr (step.kind == layout_step_kind::fixed) {
        return fields::put_fixed(p, value, step.width, step.digits);
      } else {
        return fields::put_exponent(p, value, step.width, step.digits);
      }
    }
  }
}

// Steps i... of the layout from p; the position after them.
template <const record_layout& layout, class Values, std::size_t... i>
[[gnu::always_inline]] inline char* write_steps(char* p, const Values& values,
                                                std::index_sequence<i...>) {
  ((p = write_step<layout, i>(p, values)), ...);
  return p;
}

// The record to `out`, and the same bytes to `copy` when it is given.
template <const record_layout& layout, class... Values>
void write_one_record(output_stream& out, output_stream* copy, const Values&... values) {
  static_assert(one_plain_record(layout),
                "write_record writes one record of positioning, texts, Aw, Iw.m, Fw.d and Ew.d");
  static_assert(data_steps_before(layout, layout.steps().size()) == sizeof...(Values),
                "write_record takes one value for each data descriptor");
  // A real that is not finite throws from its field writer: the record is
  // then not handed to either stream, so nothing of it is written.
  fields::record_writer w(out);
  // Every step of such a record writes its full width, so the record has
  // exactly `bytes` bytes, CR LF included.
  constexpr std::size_t bytes = record_bytes(layout);
  char* const start = w.reserve(bytes);
  char* p = write_steps<layout>(start, std::forward_as_tuple(values...),
                                std::make_index_sequence<layout.steps().size()>{});
  p[0] = '\r';
  p[1] = '\n';
  w.advance_to(p + 2);
  if (copy != nullptr) {
    fields::record_writer c(*copy);
    char* const q = c.reserve(bytes);
    std::memcpy(q, start, bytes);
    c.advance_to(q + bytes);
    c.finish();
  }
  w.finish();
}

}  // namespace record_steps

template <const record_layout& layout, std::size_t field>
struct formatted_field_type {
  static constexpr layout_step step = record_steps::data_step(layout, field);
  static_assert(step.kind == layout_step_kind::fixed || step.kind == layout_step_kind::exponent,
                "a field formatted ahead is an Fw.d or Ew.d");
  using type = formatted_field<step.kind, step.width, step.digits>;
};

// Inlined like the field writers of write_record, so that the field is
// formatted in place rather than through a call per value.
template <const record_layout& layout, std::size_t field>
[[gnu::always_inline]] inline formatted_field_of<layout, field> format_field(double value) {
  constexpr layout_step step = record_steps::data_step(layout, field);
  formatted_field_of<layout, field> formatted;
  // Blanks in the padding, so that every byte of the field is defined.
  char text[sizeof formatted.text + fields::field_slack];
  std::memset(text + step.width, ' ', sizeof formatted.text - step.width);
  if constexpr (step.kind == layout_step_kind::fixed) {
    fields::put_fixed(text, value, step.width, step.digits);
  } else {
    fields::put_exponent(text, value, step.width, step.digits);
  }
  std::memcpy(formatted.text, text, sizeof formatted.text);
  return formatted;
}

template <const record_layout& layout, class... Values>
void write_record(output_stream& out, const Values&... values) {
  record_steps::write_one_record<layout>(out, nullptr, values...);
}

template <const record_layout& layout, class... Values>
void write_record_to_both(output_stream& first, output_stream& second, const Values&... values) {
  record_steps::write_one_record<layout>(first, &second, values...);
}

}  // namespace korvu
