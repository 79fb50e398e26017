/*
 * Runs check_load_transfer_input on hand-filled pile states and expects either acceptance or an
 * input_error. A table drives the first test: each row alters a valid state and names the exact
 * text the check must throw, if it must throw. The second test repeats the area-table limit in
 * metres, with a stick-up added. Both start from the fixture's pile of embedded length 20, so a
 * case sets only what it is about.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/settlement/settlement.h"
#include "settlement_fixture.h"

namespace korvu {
namespace {

using testing::settlement_case;

// One variation on the valid state. set_up runs after the test has filled in the area table, so
// what it writes wins.
struct rejection {
  const char* what;
  std::function<void(engine_state&)> set_up;
  const char* message;  // empty: accepted
};

// A 20 ft pile without stick-up: 21 segments of 240 / 21 in, the lowest
// mid-point at 240 - 120 / 21 = 234.29 in = 19.524 ft from the head.
const rejection cases[] = {
    {"the small pile", [](engine_state&) {}, ""},
    {"one segment",
     [](engine_state& s) {
       // Half a foot holds only the node at the head, so the printed rows come to (0 + 20) / 20 =
       // 1.
       s.run.print_interval = 20;
       s.pile.pile_length = 0.5;
     },
     "input data file pile.in: the embedded pile length 0.5 ft, the length increment 1 ft and "
     "the print interval 20 give 1 load-transfer segment (the printed rows of the capacity "
     "tables); the settlement analysis needs 2 to 490."},
    {"two segments", [](engine_state& s) { s.pile.pile_length = 1.0; }, ""},
    {"490 segments", [](engine_state& s) { s.pile.pile_length = 489.0; }, ""},
    {"491 segments", [](engine_state& s) { s.pile.pile_length = 490.0; },
     "input data file pile.in: the embedded pile length 490 ft, the length increment 1 ft and "
     "the print interval 1 give 491 load-transfer segments (the printed rows of the capacity "
     "tables); the settlement analysis needs 2 to 490."},
    {"a length that overflows the count", [](engine_state& s) { s.pile.pile_length = 1.0E12; },
     "input data file pile.in: the embedded pile length 1e+12 ft, the length increment 1 ft and "
     "the print interval 1 give more than 490 load-transfer segments; the settlement analysis "
     "needs 2 to 490."},
    {"print interval 0", [](engine_state& s) { s.run.print_interval = 0; },
     "input data file pile.in: the print interval of the control record is 0; it must be at "
     "least 1."},
    {"length increment NaN", [](engine_state& s) { s.pile.length_increment = std::nan(""); },
     "input data file pile.in: the length increment of the options record is nan ft; it must be "
     "greater than 0."},
    {"tip movements switched off keep no rule",
     [](engine_state& s) { s.transfer.user_tip_movement_count = -3; }, ""},
    {"an area table ignored under area option 1",
     [](engine_state& s) {
       // The single row ends at 0 ft, far short of the lowest mid-point; only option 1 makes that
       // acceptable.
       s.transfer.area_option = 1;
       s.transfer.area_row_count = 1;
     },
     ""},
    {"an area table reaching the lowest mid-point",
     [](engine_state& s) {
       s.transfer.area_option = 2;
       s.transfer.area_row_count = 3;
       s.transfer.area_distance(2) = 10.0;
       // Past the 19.524 ft mid-point but short of the 20 ft tip: the table need not cover the
       // whole pile.
       s.transfer.area_distance(3) = 19.53;
     },
     ""},
    {"an area table short of the lowest mid-point",
     [](engine_state& s) {
       s.transfer.area_option = 2;
       s.transfer.area_row_count = 3;
       s.transfer.area_distance(2) = 10.0;
       s.transfer.area_distance(3) = 19.5;
     },
     "input data file pile.in: the last distance 19.5 ft of the area table does not reach the "
     "mid-point of the lowest pile segment, 19.5238 ft from the pile head."},
    {"an area table with a change of section",
     [](engine_state& s) {
       s.transfer.area_option = 2;
       s.transfer.area_row_count = 4;
       s.transfer.area_distance(2) = 10.0;
       // A repeated distance is a step in the area and must pass; the row at 20 ft then provides
       // the reach.
       s.transfer.area_distance(3) = 10.0;
       s.transfer.area_distance(4) = 20.0;
     },
     ""},
};

TEST(CheckLoadTransferInput, RejectsWhatTheSettlementAnalysisCannotHandle) {
  for (const rejection& row : cases) {
    SCOPED_TRACE(row.what);
    settlement_case c;
    engine_state& s = c.s();
    // A valid area table under every option; the rows change it.
    s.transfer.area_row_count = 2;
    s.transfer.area_distance(1) = 0.0;
    s.transfer.area_value(1) = 9.0;
    s.transfer.area_distance(2) = 20.0;
    s.transfer.area_value(2) = 9.0;
    // Cases that raise area_row_count to 3 or 4 set distances only and take their areas from here.
    for (int j = 3; j <= 51; ++j) s.transfer.area_value(j) = 9.0;
    row.set_up(s);
    // An empty text also fails a case that throws, because e.what() is then compared with it.
    const std::string expected = row.message;
    try {
      check_load_transfer_input(s);
      EXPECT_TRUE(expected.empty()) << "accepted";
    } catch (const input_error& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    // Accepted or rejected, the check must leave both captured outputs untouched.
    EXPECT_TRUE(c.report.empty());
    EXPECT_TRUE(c.plot.empty());
  }
}

TEST(CheckLoadTransferInput, AreaTableReachIsMeasuredInMetresInSi) {
  settlement_case c;
  c.make_si();
  engine_state& s = c.s();
  // Without the stick-up the mid-point would be at 20 - 10 / 21 = 19.52 m, and the 20.49 m below
  // would be accepted.
  s.pile.stickup_length = 1.0;  // 21 m over 21 segments: lowest mid-point 20.5 m
  s.transfer.area_option = 2;
  s.transfer.area_row_count = 2;
  s.transfer.area_value(1) = 0.01;
  s.transfer.area_value(2) = 0.01;
  // Exactly at the mid-point counts as reaching it.
  s.transfer.area_distance(2) = 20.5;
  EXPECT_NO_THROW(check_load_transfer_input(s));
  s.transfer.area_distance(2) = 20.49;
  EXPECT_THROW(check_load_transfer_input(s), input_error);
}

}  // namespace
}  // namespace korvu
