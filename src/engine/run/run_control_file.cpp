#include "engine/run/run_control_file.h"

namespace korvu {

void read_run_control_file(engine_state& s) { (void)s; }

void read_cpt_data_file(engine_state& s, input_file& in) {
  (void)s;
  (void)in;
}

}  // namespace korvu
