#include "engine/run/run_analysis.h"

namespace korvu {

void run_analysis(engine_state& s, int& result) {
  (void)s;
  (void)result;
}

}  // namespace korvu
