#pragma once
// The engine state: every shared record of the engine in one trivial struct.
// A single static instance sits behind IKORVU: zero when the library is
// loaded, never cleared as a whole, so values persist between calls exactly
// where the records say. Routines take it by reference; tests make fresh
// ones with make_fresh_state().
#include <memory>
#include <type_traits>

#include "engine/format/output_stream.h"
#include "engine/model/analysis_arrays.h"
#include "engine/model/capacity_work.h"
#include "engine/model/phase_observer.h"
#include "engine/model/records.h"
#include "engine/model/run_work.h"
#include "engine/model/settlement_work.h"

namespace korvu {

// The streams of a run: the console always, the report and plot data files
// between their opening and the end of the run.
struct run_files {
  output_stream console;
  output_stream report;
  output_stream plot;
};

struct engine_state {
  run_settings run;
  pile_description pile;
  soil_table soil;
  cpt_table cpt;
  load_transfer_input transfer;
  unit_labels labels;
  run_names names;

  sublayer_arrays sub;
  sublayer_pairs pairs;
  node_arrays nodes;
  method_results methods;

  run_work run_own;
  capacity_work capacity_own;
  settlement_work settlement_own;

  run_files files;
  phase_observer observer;
};

static_assert(std::is_trivial_v<engine_state>, "the engine state must stay a trivial type");

// A zeroed state on the heap, as the library's own starts at load.
inline std::unique_ptr<engine_state> make_fresh_state() {
  return std::unique_ptr<engine_state>(new engine_state{});
}

}  // namespace korvu
