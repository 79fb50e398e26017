// The exported entry point: the handshake with the caller, then one run.
#include "engine/entry/entry.h"
#include "engine/model/state.h"
#include "korvu/korvu.h"

namespace korvu {
namespace {

// The engine's records, zero at load, kept between calls.
constinit engine_state the_state{};

}  // namespace
}  // namespace korvu

extern "C" KORVU_API int32_t KORVU_CALL IKORVU(int32_t first, int32_t second) {
  return korvu::call_engine(korvu::the_state, first, second);
}
