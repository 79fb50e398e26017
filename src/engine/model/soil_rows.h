#pragma once
// Where a sublayer lies in the soil table: the two soil rows it is
// interpolated from, and the words the input checks use to name it and the
// lengths they quote.
#include <string>

#include "engine/model/state.h"

namespace korvu {

// The row r from which rows r and r + 1 bracket the depth `top` (ft / m):
// starting at row `from`, r moves down while soil_depth(r + 1) - top <=
// 1.0E-6, so that a pair of rows at one depth is stepped over (a sublayer
// starting on a layer boundary takes the layer below). Row r + 1 never
// passes the last soil row (below it the sublayer builder extends the line
// of the last two rows).
int soil_row_above(const soil_table& t, int from, double top);

// "the sublayer from 10 to 11 ft (soil rows 3 and 4)": sublayer i by its
// depths (ft / m as the run's unit system) and the soil rows it is
// interpolated from.
std::string sublayer_in_soil_rows(const engine_state& s, int i);

// A length (ft / m) as a message quotes it: as the input gives it, to six
// significant digits (0.005, not 0.01).
std::string show_length(double value);

// A value of the input as a message quotes it, to ten significant digits.
std::string show_value(double value);

// " ft" or " m", the unit that follows a length in a message.
const char* length_unit_text(const engine_state& s);

}  // namespace korvu
