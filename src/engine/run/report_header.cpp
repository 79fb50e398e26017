#include "engine/run/report_header.h"

namespace korvu {

void write_report_header(engine_state& s) { (void)s; }

}  // namespace korvu
