#pragma once
// Arrays and values that one routine of the settlement subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "array.h"
#include "records.h"

namespace korvu {

struct settlement_work {
  int reserved_;  // placeholder until the first routine keeps a value here
};

}  // namespace korvu
