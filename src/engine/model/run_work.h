#pragma once
// Arrays and values that one routine of the run subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "array.h"
#include "records.h"

namespace korvu {

struct run_work {
  int reserved_;  // placeholder until the first routine keeps a value here
};

}  // namespace korvu
