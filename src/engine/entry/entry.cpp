#include "engine/entry/entry.h"

#include "engine/run/run_analysis.h"
#include "korvu/korvu.h"

namespace korvu {

std::int32_t call_engine(engine_state& state, std::int32_t first, std::int32_t second) noexcept {
  if (first != korvu_handshake_first) return 2;
  if (second != korvu_handshake_second) return 1;
  int result = 0;
  try {
    run_analysis(state, result);
  } catch (...) {
    // run_analysis handles its own failures; nothing may cross the entry.
    result = 1;
  }
  return result == 0 || result == 1 ? result : 1;
}

}  // namespace korvu
