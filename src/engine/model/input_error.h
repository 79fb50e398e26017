#pragma once
// The one kind of failure that travels inside the engine: an input the run
// cannot use. It carries one plain sentence naming the file, the line and
// the value; run_analysis writes it out, closes the files and returns 1.
#include <stdexcept>
#include <string>

namespace korvu {

struct input_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A run that stops early after writing its own message (the embedment checks,
// the segment limit, a settlement iteration that does not settle):
// run_analysis closes the report and plot files and returns result code 1.
struct run_stopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A figure that is not a finite number reached a number field of a record
// (report, plot data file or console). The layout writer throws it before anything of that
// write is written; run_analysis writes its message with the place the run
// was writing, closes the files and returns 1.
struct non_finite_result : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace korvu
