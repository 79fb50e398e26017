#pragma once
// The one writer of fixed-layout records. A layout is a string in the
// edit-descriptor notation of the report, written exactly as it stands next
// to the routine that uses it, for example
//   "(5X, 'Name of output file         : ', A, A)"
// Items: nX and TRn (positioning), 'text', /, A, Aw, Iw, Iw.m, Fw.d, Ew.d,
// kEw.d and k('c') rules. Values are ints, doubles and texts, taken in order;
// when a data descriptor finds no value left, the record ends there. Every
// record ends with CR LF. Reals are rounded from their exact binary value
// with ties to even; a field too narrow for its value is filled with
// asterisks. A malformed layout, a value of the wrong kind for its
// descriptor, or more values than data descriptors are programming errors
// (std::logic_error), and nothing of that call is written.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/format/output_stream.h"

namespace korvu {

using layout_value = std::variant<int, double, std::string_view>;

// The records a layout produces for the values, CR LF after each.
std::string format_layout(std::string_view layout, std::span<const layout_value> values);
std::string format_layout(std::string_view layout, std::initializer_list<layout_value> values = {});

void write_layout(output_stream& out, std::string_view layout,
                  std::span<const layout_value> values);
void write_layout(output_stream& out, std::string_view layout,
                  std::initializer_list<layout_value> values = {});

// Free-form (list) output of one record: each integer right-justified in 12
// columns; no values give an empty record.
std::string format_list(std::initializer_list<int> values = {});
void write_list(output_stream& out, std::initializer_list<int> values = {});

// Single fields, as the layouts write them (also used by tests).
std::string format_integer(long long value, int width, int min_digits = 1);
std::string format_fixed(double value, int width, int decimals);
std::string format_exponent(double value, int width, int digits);
std::string format_text(std::string_view text, int width);  // Aw; width < 0 for A

}  // namespace korvu
