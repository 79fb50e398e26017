#pragma once
#include <string>

#include "engine/model/state.h"

namespace korvu {

// One complete analysis of the files that names.dat points to. Sets `result`
// to 1 when the run stops early with a message (an embedment check, the
// segment limit, an input error, a figure that is not a finite number) or
// when the report or plot data file cannot be written to the end, and leaves
// it 0 otherwise. Never throws. The console is stdout unless a stream is
// already attached to it.
void run_analysis(engine_state& s, int& result);

// The line that follows the message of a figure that is not a finite
// number: the section being written and its row, curve or depth
// (s.files.place).
std::string place_line(const engine_state& s);

// The depth the soil profile must reach [ft / m], with the batter angle still
// in degrees and pile_length still the total length.
double required_soil_depth(const engine_state& s);

// The two embedment checks: the last soil row (message on the console) and
// the deepest soil profile depth (message in the report) must reach the
// required soil depth. Throws run_stopped after the messages when either
// fails.
void check_embedment(engine_state& s);

}  // namespace korvu
