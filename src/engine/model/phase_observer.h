#pragma once
// A hook for whoever wants to know where a run stands (the benchmark times
// the phases with it). It lives in the engine state as a plain function
// pointer, null unless a caller sets it, so the state stays trivial and a run
// that nobody watches pays one test per phase.

namespace korvu {

// The phases of a run, in the order they begin.
enum class run_phase : int {
  reading,     // names.dat, the report header, the input data and CPT data files
  echo,        // the input echo, the sublayer grid and the checks before the passes
  pass_1,      // pass 1: the user method, FHWA, USACE, Revised Lambda and their tables
  pass_2,      // pass 2: API RP 2A, the CPT methods and their tables
  settlement,  // the hand-over, the load-settlement analysis and the verification curves
  writing,     // closing the report and plot data files: what their buffers still hold
  finished,    // the run is over (also after a stop or an input error)
};

struct phase_observer {
  // Called as each phase begins, with `context` as given; null: not watched.
  void (*notify)(void* context, run_phase phase);
  void* context;
};

inline void enter_phase(const phase_observer& observer, run_phase phase) {
  if (observer.notify != nullptr) observer.notify(observer.context, phase);
}

}  // namespace korvu
