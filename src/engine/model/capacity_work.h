#pragma once
// Arrays and values that one routine of the capacity subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "array.h"
#include "records.h"

namespace korvu {

struct capacity_work {
  // Common side-resistance steps (FHWA keeps its own copies).
  array1<double, max_nodes> node_max_friction;  // ksf / kPa: limit of node k
  array1<double, max_nodes> increment_limit;    // kips / kN: limit of the increment ending at k
  int reserved_;  // placeholder until the first routine keeps a value here
};

}  // namespace korvu
