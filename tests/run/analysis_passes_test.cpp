#include "engine/run/analysis_passes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/run/sublayers.h"
#include "run_test_profile.h"

namespace korvu {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Recording stand-ins for the capacity and settlement routines. Each side
// routine leaves a side resistance of its flag number and a unit friction of
// a tenth of it; the tip routine leaves 10 x method_code. Both scribble over
// node_depth, as the real routines leave working positions there.
std::vector<std::string> calls;
// Values of the last node at the moment the settlement routine is called; later changes to the
// node arrays do not reach this copy.
struct handed_over {
  double side;
  double tip;
  double unit_friction;
};
handed_over at_settlement;

// A pile length of -7 in a table would show that it was printed from what a routine left behind,
// so the lengths 0, 3, 6, 9, 10 expected below also prove that node_depth is put right before
// printing.
void scribble_node_depth(engine_state& s) {
  for (int k = 1; k <= s.run.node_count; ++k) s.nodes.node_depth(k) = -7.0;
}

// Which method is meant comes from run.method_code alone, so the caller must set it before each
// call. Codes 1, 2 and 9 also fill an array of their own, which later tip calls with other codes
// leave untouched.
void fake_tip(engine_state& s) {
  const int c = s.run.method_code;
  calls.push_back("tip " + std::to_string(c));
  for (int k = 1; k <= s.run.node_count; ++k) {
    s.nodes.node_tip_capacity(k) = 10.0 * c;
    if (c == 1) s.nodes.node_tip_capacity_fhwa(k) = 10.0;
    if (c == 2) s.nodes.node_tip_capacity_usace(k) = 20.0;
    // Code 9 is the user method in tension. It replaces the 50 that fake_user left here, which is
    // how the two load types can be told apart.
    if (c == 9) s.nodes.node_tip_capacity_user(k) = 90.0;
  }
  scribble_node_depth(s);
}

// The target arrays are parameters because the methods differ in where they store: some have their
// own arrays, others share node_side_resistance and overwrite each other.
void fake_side(engine_state& s, const char* name, flag f, node_real& side, node_real& friction) {
  calls.push_back(name);
  // Flag numbers and tip method codes part after API, since the user method takes flag 5: NGI has
  // flag 6 but tip code 5, so it shows side 6 with tip 50.
  const double value = static_cast<int>(f);
  for (int k = 1; k <= s.run.node_count; ++k) {
    side(k) = value;
    // One column per flag, so a method's side resistance survives here after a later method has
    // overwritten the shared node array.
    s.methods.method_side_resistance(k, f) = value;
    friction(k) = value / 10.0;
  }
  scribble_node_depth(s);
}

// Leaves no unit friction: the 1.0 expected in the user method's table comes from the soil layer's
// 1000 psf.
void fake_user(engine_state& s) {
  calls.push_back("user");
  for (int k = 1; k <= s.run.node_count; ++k) {
    s.nodes.user_side_resistance(k) = 5.0;
    s.nodes.node_tip_capacity_user(k) = 50.0;
  }
  scribble_node_depth(s);
}

void fake_fhwa(engine_state& s) {
  fake_side(s, "fhwa", flag::fhwa, s.nodes.fhwa_side_resistance, s.nodes.fhwa_node_unit_friction);
}
void fake_usace(engine_state& s) {
  fake_side(s, "usace", flag::usace, s.nodes.node_side_resistance, s.nodes.node_unit_friction);
}
void fake_lambda(engine_state& s) {
  fake_side(s, "lambda", flag::lambda, s.nodes.lambda_side_resistance,
            s.nodes.lambda_node_unit_friction);
}
// From here on the methods share both the side and the friction array. With the CPT methods on,
// UWA runs last and leaves 9 and 0.9 in them.
void fake_api(engine_state& s) {
  fake_side(s, "api", flag::api, s.nodes.node_side_resistance, s.nodes.node_unit_friction_used);
}
void fake_ngi(engine_state& s) {
  fake_side(s, "ngi", flag::ngi, s.nodes.node_side_resistance, s.nodes.node_unit_friction_used);
}
void fake_icp(engine_state& s) {
  fake_side(s, "icp", flag::icp_mtd, s.nodes.node_side_resistance, s.nodes.node_unit_friction_used);
}
void fake_fugro(engine_state& s) {
  fake_side(s, "fugro", flag::fugro, s.nodes.node_side_resistance, s.nodes.node_unit_friction_used);
}
void fake_uwa(engine_state& s) {
  fake_side(s, "uwa", flag::uwa, s.nodes.node_side_resistance, s.nodes.node_unit_friction_used);
}
// Reads the shared arrays, not those of a single method, so the run must have put the chosen t-z
// method's values there first.
void fake_settlement(engine_state& s) {
  calls.push_back("settlement");
  const int last = s.run.node_count;
  at_settlement = {s.nodes.node_side_resistance(last), s.nodes.node_tip_capacity(last),
                   s.nodes.node_unit_friction_used(last)};
}
void fake_verification(engine_state&) { calls.push_back("verification"); }

// Filled by position. The routines have the same signature, so two swapped entries would compile
// and show up only in the recorded names.
constexpr analysis_routines fakes{fake_tip,    fake_user, fake_fhwa,       fake_usace,
                                  fake_lambda, fake_api,  fake_ngi,        fake_icp,
                                  fake_fugro,  fake_uwa,  fake_settlement, fake_verification};

// An 11-node pile (10 ft, nodes every ft) in two sand layers; the lower one
// (from 10 ft: node 11) has an LRFD bearing factor of 0.5, the upper one a
// user unit side friction of 1000 psf. Every method selected, CPT methods on;
// the sands' blow count of 20 gives the CPT methods their cone resistance.
struct pass_fixture {
  std::unique_ptr<engine_state> s = testing::profile_state(
      1, 1.0, 10.0, 12.0,
      {{0.0, 10.0, 1.0, 120.0, 30.0, 20.0}, {10.0, 20.0, 1.0, 120.0, 30.0, 20.0}});
  std::string report;
  std::string plot;

  pass_fixture() {
    testing::set_layer(*s, 2, soil_lrfd_bearing, 0.5);
    testing::set_layer(*s, 1, soil_user_friction, 1000.0);
    // Prints nodes 1, 4, 7 and 10, and then node 11 because it is the last: five rows per table.
    s->run.print_interval = 3;
    for (int i = 1; i <= 9; ++i) s->run.method_flags(static_cast<flag>(i)) = 1;
    s->run.cpt_methods_enabled = 1;
    s->run.tz_method = 3;
    // A count above 0 is what makes the verification routine run.
    s->transfer.tz_print_count = 1;
    // The state keeps pointers to this object's strings, so a fixture must stay where it was built
    // while the state writes.
    s->files.report.capture = &report;
    s->files.plot.capture = &plot;
    calls.clear();
    at_settlement = {};
  }

  // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this function but not the
  // calling test, which goes on to its own checks.
  void run() {
    ASSERT_TRUE(prepare_sublayer_grid(*s));
    run_analysis_passes(*s, fakes);
  }
};

// The tips of codes 1 to 3 are computed up front, then again after each method's side routine.
std::vector<std::string> pass_1_calls(bool user, bool tension) {
  std::vector<std::string> c = {"tip 1", "tip 2", "tip 3"};
  if (user) c.push_back("user");
  if (user && tension) c.push_back("tip 9");
  for (const char* name : {"fhwa", "tip 1", "usace", "tip 2", "lambda", "tip 3"}) c.push_back(name);
  return c;
}

// Starts with the same three tip calls as pass 1, then runs API and, if switched on, the CPT
// methods, each followed by its own tip code.
std::vector<std::string> pass_2_calls(bool cpt, bool verification) {
  std::vector<std::string> c = {"tip 1", "tip 2", "tip 3", "api", "tip 4"};
  if (cpt) {
    for (const char* name : {"ngi", "tip 5", "icp", "tip 6", "fugro", "tip 7", "uwa", "tip 8"}) {
      c.push_back(name);
    }
  }
  c.push_back("settlement");
  if (verification) c.push_back("verification");
  return c;
}

TEST(RunAnalysisPasses, CallsTheRoutinesInOrderWithTheirMethodCodes) {
  struct row {
    const char* what;
    int load_type;
    bool user_values;
    int cpt_switch;
    int tz_print_count;
  };
  const std::vector<row> rows = {
      {"compression, everything", 0, true, 1, 1},
      {"tension: the user method's tip is code 9", 1, true, 1, 1},
      {"no user values", 0, false, 1, 1},
      {"CPT switch 0", 0, true, 0, 1},
      {"CPT switch 2", 0, true, 2, 1},
      {"no verification curves", 0, true, 1, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    pass_fixture f;
    f.s->run.load_type = r.load_type;
    if (!r.user_values) testing::set_layer(*f.s, 1, soil_user_friction, 0.0);
    f.s->run.cpt_methods_enabled = r.cpt_switch;
    f.s->transfer.tz_print_count = r.tz_print_count;
    f.run();
    std::vector<std::string> expected = pass_1_calls(r.user_values, r.load_type == 1);
    // Only switch value 1 turns the CPT methods on; the row with 2 expects the same calls as the
    // row with 0.
    for (const std::string& c : pass_2_calls(r.cpt_switch == 1, r.tz_print_count > 0)) {
      expected.push_back(c);
    }
    EXPECT_THAT(calls, ElementsAreArray(expected));
    // The pass counter is left one beyond the second pass.
    EXPECT_EQ(f.s->run.analysis_pass, 3);
  }
}

// One plot record: pile length, side, tip, ultimate, unit friction.
struct plot_row {
  double length, side, tip, ultimate, unit_friction;
};

// Splits the plot text into its first record, returned through header, and the parsed data
// records. Here start is the position of the CR LF before a record, hence the steps of 2.
std::vector<plot_row> plot_rows(const std::string& plot, std::string& header) {
  std::vector<plot_row> rows;
  std::size_t start = plot.find("\r\n");
  header = plot.substr(0, start);
  for (std::size_t end; (end = plot.find("\r\n", start + 2)) != std::string::npos; start = end) {
    plot_row r{};
    EXPECT_EQ(std::sscanf(plot.c_str() + start + 2, "%lf %lf %lf %lf %lf", &r.length, &r.side,
                          &r.tip, &r.ultimate, &r.unit_friction),
              5);
    rows.push_back(r);
  }
  return rows;
}

TEST(RunAnalysisPasses, TablesInRunOrderWithFactoredTipsAtThePileLengths) {
  pass_fixture f;
  f.run();
  std::string header;
  const std::vector<plot_row> rows = plot_rows(f.plot, header);
  // Nine tables of five printed nodes each; the last number is the t-z method, 3.
  EXPECT_EQ(header, "           9           5           1           3");

  struct block {
    const char* title;
    double side;
    double tip;  // before the LRFD bearing factor
    double unit_friction;
  };
  // The user method comes first although its flag is 5. Its order here is the order the report and
  // the plot must follow.
  const std::vector<block> blocks = {
      {"* GENERAL METHOD *", 5, 50, 1.0},
      {"*  FED. HWY. METHOD  *", 1, 10, 0.1},
      {"* ARMY CORPS METHOD  *", 2, 20, 0.2},
      {"*  LAMBDA 2 METHOD   *", 3, 30, 0.3},
      {"*  API RP-2A (2010)  *", 4, 40, 0.4},
      {"*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *", 6, 50, 0.6},
      {"*  IMPERIAL COLLEGE (MTD) METHOD  *", 7, 60, 0.7},
      {"*    FUGRO 2004 (FUGRO) METHOD    *", 8, 70, 0.8},
      {"*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *", 9, 80, 0.9},
  };
  ASSERT_EQ(rows.size(), 5 * blocks.size());
  const double lengths[] = {0, 3, 6, 9, 10};
  std::size_t previous = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    SCOPED_TRACE(blocks[b].title);
    const std::size_t at = f.report.find(blocks[b].title);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, previous);
    previous = at;
    for (int j = 0; j < 5; ++j) {
      const plot_row& r = rows[5 * b + j];
      // For FHWA at node 11 the tip is 10 x 0.5 = 5 and the ultimate 1 + 5 = 6; the four rows
      // above it show 10 and 11.
      const double factor = j == 4 ? 0.5 : 1.0;  // node 11 lies in the lower layer
      EXPECT_EQ(r.length, lengths[j]);
      EXPECT_EQ(r.side, blocks[b].side);
      EXPECT_EQ(r.tip, blocks[b].tip * factor);
      EXPECT_EQ(r.ultimate, blocks[b].side + blocks[b].tip * factor);
      // The user friction of the lower layer is 0.
      EXPECT_EQ(r.unit_friction, b == 0 && j == 4 ? 0.0 : blocks[b].unit_friction);
    }
  }
  // Revised Lambda is the t-z method: its side, unfactored tip and friction.
  EXPECT_EQ(at_settlement.side, 3.0);
  EXPECT_EQ(at_settlement.tip, 30.0);
  EXPECT_DOUBLE_EQ(at_settlement.unit_friction, 0.3);
}

// What the settlement analysis finds at node 11 (LRFD bearing factor 0.5)
// for every t-z method: the pass-2 tips of FHWA and USACE are factored once
// more in pass 2 and handed over without the factor.
TEST(RunAnalysisPasses, HandsOverEachTzMethodWithItsUnfactoredTip) {
  struct row {
    int tz_method;
    int load_type;
    handed_over expected;
  };
  const std::vector<row> rows = {
      {1, 0, {1, 10, 0.1}}, {2, 0, {2, 20, 0.2}}, {3, 0, {3, 30, 0.3}}, {4, 0, {4, 40, 0.4}},
      {5, 0, {5, 50, 0.0}}, {5, 1, {5, 90, 0.0}}, {6, 0, {6, 50, 0.6}}, {7, 0, {7, 60, 0.7}},
      {8, 0, {8, 70, 0.8}}, {9, 0, {9, 80, 0.9}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "tz_method " << r.tz_method << ", load type " << r.load_type);
    pass_fixture f;
    f.s->run.tz_method = r.tz_method;
    f.s->run.load_type = r.load_type;
    f.run();
    EXPECT_EQ(at_settlement.side, r.expected.side);
    EXPECT_EQ(at_settlement.tip, r.expected.tip);
    EXPECT_DOUBLE_EQ(at_settlement.unit_friction, r.expected.unit_friction);
  }
}

// A method flag decides whether a table is printed, not whether the method runs: NGI is unselected
// here and still feeds the settlement analysis.
TEST(RunAnalysisPasses, UnselectedMethodsRunAndHandOverWithoutTables) {
  pass_fixture f;
  for (int i = 1; i <= 9; ++i) f.s->run.method_flags(static_cast<flag>(i)) = 0;
  f.s->run.method_flags(flag::api) = 1;
  f.s->run.tz_method = 6;
  f.run();
  std::string header;
  const std::vector<plot_row> rows = plot_rows(f.plot, header);
  // One table, for API, while the t-z method in the last column is the unprinted 6.
  EXPECT_EQ(header, "           1           5           1           6");
  EXPECT_EQ(rows.size(), 5u);
  EXPECT_NE(f.report.find("API RP-2A"), std::string::npos);
  EXPECT_EQ(f.report.find("NORWEIGIAN"), std::string::npos);
  EXPECT_EQ(at_settlement.side, 6.0);
  EXPECT_EQ(at_settlement.tip, 50.0);
  EXPECT_DOUBLE_EQ(at_settlement.unit_friction, 0.6);
}

TEST(RunAnalysisPasses, RejectsBeforeAnyCallOrOutput) {
  struct row {
    const char* what;
    int tz_method;
    int cpt_switch;
    bool user_values;
    bool sand_without_angle;
    const char* message;
  };
  const std::vector<row> rows = {
      {"user t-z method without user values", 5, 1, false, false,
       "the load-transfer method 5 names a method that does not run, because no soil row gives a "
       "user unit side friction or unit end bearing"},
      {"sand without friction angle or blow count", 1, 1, true, true,
       "a sand layer needs a friction angle or a blow count"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    pass_fixture f;
    f.s->run.tz_method = r.tz_method;
    f.s->run.cpt_methods_enabled = r.cpt_switch;
    if (!r.user_values) testing::set_layer(*f.s, 1, soil_user_friction, 0.0);
    if (r.sand_without_angle) {
      // Both values must be 0 for the rejection, as either one alone would satisfy the sand layer;
      // layer 1 stays valid.
      testing::set_layer(*f.s, 2, soil_friction_angle, 0.0);
      testing::set_layer(*f.s, 2, soil_blow_count, 0.0);
    }
    // The grid accepts these inputs, so the error has to come from the passes themselves.
    ASSERT_TRUE(prepare_sublayer_grid(*f.s));
    try {
      run_analysis_passes(*f.s, fakes);
      ADD_FAILURE() << "accepted";
    } catch (const input_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(r.message));
    }
    // The checks must precede the plot header too, or a rejected run would leave a partly written
    // plot.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(f.plot, "");
    EXPECT_EQ(f.report, "");
  }
}

}  // namespace
}  // namespace korvu
