// The settlement part of the report: the notes that close the capacity
// tables, the boxed title, the solver's curves and the load versus
// settlement table.
#include "engine/format/layout_writer.h"
#include "engine/model/sp.h"
#include "engine/settlement/load_settlement_solver.h"
#include "engine/settlement/settlement.h"
#include "engine/settlement/tz_curves.h"

namespace korvu {

namespace {

constexpr record_layout notes_layout{
    "(/, /, 12X, 'NOTES:', /, 12X, '- AN ASTERISK IS PLACED IN THE END-BEARING COLUMN', /, 12X, '  IF THE TIP RESISTANCE IS CONTROLLED BY THE FRICTION', /, 12X, '  OF SOIL PLUG INSIDE AN OPEN-ENDED PIPE PILE.', /)"};
constexpr record_layout buoyancy_note_layout{
    "(/, 12X, '- A NEGATIVE SELF-WEIGHT VALUE IS DUE TO THE', /, 12X, '  BOUYANCY EFFECT.', /)"};
constexpr record_layout box_layout{
    "(/, /, 16X, '*************************************************', /, 16X, '* COMPUTE LOAD-DISTRIBUTION AND LOAD-SETTLEMENT *', /, 16X, '* CURVES FOR AXIAL LOADING                      *', /, 16X, '*************************************************', /, /)"};
constexpr record_layout title_layout{
    "(/, /, /, 22X, 'LOAD VERSUS SETTLEMENT CURVE', /, 22X, '****************************')"};
constexpr record_layout heading_layout{
    "(/, /, /, 8X, 'TOP  LOAD     TOP MOVEMENT       TIP  LOAD ', 5X, 'TIP MOVEMENT')"};
// The A3 fields land in columns 12-14, 28-30, 45-47 and 60-62, under the four headings, so a
// change of spacing here has to follow the heading text.
constexpr record_layout units_layout{"(11X, A3, 13X, A3, 14X, A3, 12X, A3)"};
// One field of 17 and three of 16 make a 65-column row: top load, top movement, tip load, tip
// movement.
constexpr record_layout step_layout{"(E17.4, 3E16.4)"};

}  // namespace

// Table rows: top_load, top_movement, tip_load, assumed_tip_movement;
// English loads lb / 1000 = kips, movements in inches; SI kN and metres.
void compute_load_settlement(engine_state& s) {
  write_layout(s.files.report, notes_layout);
  if (s.run.load_type == 1) write_layout(s.files.report, buoyancy_note_layout);
  write_layout(s.files.report, box_layout);
  // The switch 1 has the solver print its report curves; the tip curve is printed whatever the
  // switch. Both reach the report here, between the box and the table title. In SI each call
  // divides the pile diameters by 1000 in place, so a second call would scale them again.
  solve_load_settlement(s, 1);
  write_layout(s.files.report, title_layout);
  write_layout(s.files.report, heading_layout);
  // Read after the solver, which sets these labels for the run's unit system.
  const unit_labels& u = s.labels;
  const bool english = english_units(s);
  const std::string_view movement_unit =
      english ? u.unit_small_length.view() : u.unit_length.view();
  write_layout(s.files.report, units_layout,
               {u.unit_force.view(), movement_unit, u.unit_force.view(), movement_unit});
  const settlement_results& r = s.settlement_own.results;
  // The solver leaves the place in load_distribution at the last step's head segment; it moves on
  // to this table before the first row.
  s.files.place = start_of(report_section::load_settlement);
  // One row for each load step solved: 13 by default, else the user's count. The solver has
  // already written this count to the plot file.
  for (int j = 1; j <= r.tip_movement_count; ++j) {
    s.files.place.number = j;
    // The stored results stay in pounds and only the printed copy is scaled: 250000 lb gives 250
    // kips.
    const double top_load = english ? r.top_load(j) / 1000.0_sp : r.top_load(j);
    const double tip_load = english ? r.tip_load(j) / 1000.0_sp : r.tip_load(j);
    write_record_to_both<step_layout>(s.files.report, s.files.plot, top_load, r.top_movement(j),
                                      tip_load, r.assumed_tip_movement(j));
  }
}

}  // namespace korvu
