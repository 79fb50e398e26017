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
#include "engine/model/methods.h"
#include "engine/model/phase_observer.h"
#include "engine/model/records.h"
#include "engine/model/run_work.h"
#include "engine/model/settlement_work.h"

namespace korvu {

// The part of the report and plot data file that the run is writing. Every
// routine that writes figures keeps it up to date as it goes, so that a
// figure that is not a finite number can be reported with its place.
enum class report_section : unsigned char {
  report_header,        // and everything else before the input echo
  embedment_check,      // the messages of the soil depth checks
  input_echo,           // `number`: the soil row in the soil tables, else 0
  area_table,           // the echo's cross section area table; `number`: its row
  capacity_table,       // `method`; `depth`: the pile length of the row
  tz_curves,            // `number`: the curve; `depth`: its depth
  tip_curve,            // `number`: the point
  load_distribution,    // `number`: the load step; `segment`: counted from the tip
  load_settlement,      // `number`: the load step
  verification_curves,  // `number`: the curve; `depth`: the depth requested
};

struct write_place {
  report_section section;
  flag method;
  int number;
  int segment;
  double depth;  // ft / m
};

// Starts a section of the output; its routine sets the number, segment and
// depth as it goes.
constexpr write_place start_of(report_section section, flag method = flag::fhwa) {
  return write_place{section, method, 0, 0, 0.0};
}

// The streams of a run: the console always, the report and plot data files
// between their opening and the end of the run; and where the run is writing.
struct run_files {
  output_stream console;
  output_stream report;
  output_stream plot;
  write_place place;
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
