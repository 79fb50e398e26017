#pragma once
#include "engine/model/state.h"

namespace korvu {

// The banner (console and report), the file-name lines and the date block.
void write_report_header(engine_state& s);

}  // namespace korvu
