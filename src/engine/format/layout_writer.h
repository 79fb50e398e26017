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
// write_layout and write_list allocate no memory.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/format/output_stream.h"
#include "engine/format/record_layout.h"

namespace korvu {

using layout_value = std::variant<int, double, std::string_view>;

// The values of a record put together at run time (rows whose columns depend
// on the table), without allocating.
class layout_values {
 public:
  static constexpr std::size_t capacity = 16;

  void push_back(const layout_value& value);  // std::logic_error when full
  void append(std::initializer_list<layout_value> values) {
    for (const layout_value& v : values) push_back(v);
  }
  operator std::span<const layout_value>() const { return {values_.data(), size_}; }

 private:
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

}  // namespace korvu
