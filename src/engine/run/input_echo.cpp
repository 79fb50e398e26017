#include "engine/run/input_echo.h"

namespace korvu {

void write_input_echo(engine_state& s) { (void)s; }

}  // namespace korvu
