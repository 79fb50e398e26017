#pragma once
#include "engine/model/methods.h"
#include "engine/model/state.h"

namespace korvu {

// After a method's combination step, whatever its flag says: stores at every
// node the values that the load-transfer analysis may take from it (its unit
// side friction; for the user method also its side resistance and tip; for
// a pass-2 method that is the t-z method its factored tip).
void store_tz_values(engine_state& s, flag method);

// End of pass 2: copies the stored side resistance, tip (without the LRFD
// bearing factor) and unit side friction of tz_method into the node arrays
// that the settlement analysis reads. A tz_method outside 1 to 9 copies nothing.
void hand_over_tz_method(engine_state& s);

}  // namespace korvu
