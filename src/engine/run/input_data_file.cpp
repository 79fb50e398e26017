#include "engine/run/input_data_file.h"

namespace korvu {

void read_input_data_file(engine_state& s, input_file& in) {
  (void)s;
  (void)in;
}

}  // namespace korvu
