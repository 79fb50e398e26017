#pragma once
#include <cstdint>

#include "engine/model/state.h"

namespace korvu {

// The handshake and one run on `state`: 2 when `first` differs from the first
// handshake value, 1 when `second` differs from the second (nothing touched),
// else the result code of run_analysis. Never throws.
std::int32_t call_engine(engine_state& state, std::int32_t first, std::int32_t second) noexcept;

}  // namespace korvu
