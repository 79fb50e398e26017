#include "engine/run/run_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/input_error.h"
#include "engine/model/sp.h"
#include "engine/model/state.h"
#include "in_temp_folder.h"

namespace korvu {
namespace {

using testing_support::in_temp_folder;
using testing_support::read_file;
using testing_support::write_file;

TEST(RequiredSoilDepth, IsTheVerticalEmbedmentPlusTwoDiameters) {
  struct row {
    int unit_system;
    double batter, length, stickup, diameter;
    double expected;
  };
  for (const row& r : {
           row{1, 60, 110, 10, 12, 51.9999975},  // 0.5 x 100 ft + 2 x 12 in, pi in single precision
           row{1, 0, 60, 0, 18, 63.0},           // 60 ft + 3 ft
           row{2, 0, 20, 1, 500, 20.0},          // 19 m + 1 m
           row{2, 30, 10, 0, 0, 8.660254},       // cos 30 x 10 m
           row{3, 0, 20, 0, 500, 0.0},           // no unit system: 0
       }) {
    SCOPED_TRACE(r.expected);
    auto s = make_fresh_state();
    s->run.unit_system = r.unit_system;
    s->pile.batter_angle = r.batter;
    s->pile.pile_length = r.length;
    s->pile.stickup_length = r.stickup;
    s->pile.outer_diameter = r.diameter;
    EXPECT_NEAR(required_soil_depth(*s), r.expected, 1e-7);
  }
}

// A 48 ft English pile with a 12 in diameter needs soil to 50 ft.
struct EmbedmentChecks : ::testing::Test {
  std::unique_ptr<engine_state> s = make_fresh_state();
  std::string console, report;
  void SetUp() override {
    s->files.console.capture = &console;
    s->files.report.capture = &report;
    s->run.unit_system = 1;
    set_unit_labels(s->labels, 1);
    s->pile.pile_length = 48.0;
    s->pile.outer_diameter = 12.0;
    s->soil.soil_row_count = 2;
    s->soil.soil_depth(1) = 0.0;
  }
};

constexpr const char* check_a_message =
    "\r\n\r\n\r\n          COMPUTATION DOES NOT PROCEED BECAUSE NO SOIL INFORMATION\r\n"
    "          WAS PROVIDED AT THE DEPTH      50.00 FT.\r\n"
    "          PLEASE NOTE THAT SOIL SHOULD EXTEND AT LEAST THE \r\n"
    "           PILE LENGTH PLUS TWO PILE DIAMETERS\r\n";

std::string check_b_message(const char* bottom) {
  return std::string(
             "\r\n\r\n          COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE ") +
         bottom +
         " FT.\r\n          IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER "
         "     50.00 FT.\r\n";
}

TEST_F(EmbedmentChecks, StopAfterTheirMessages) {
  struct row {
    const char* name;
    double last_row_depth, profile_bottom;
    bool stops;
    std::string console_text, report_text;
  };
  for (const row& r : {
           row{"both reach", 60.0, 60.0, false, "", ""},
           row{"both exactly", 50.0, 50.0, false, "", ""},
           row{"last row short", 49.99, 60.0, true, check_a_message, ""},
           row{"profile short", 60.0, 49.5, true, "", check_b_message("  49.50")},
           row{"both short", 40.0, 45.0, true, check_a_message, check_b_message("  45.00")},
       }) {
    SCOPED_TRACE(r.name);
    console.clear();
    report.clear();
    s->soil.soil_depth(2) = r.last_row_depth;
    s->soil.soil_profile_bottom = r.profile_bottom;
    if (r.stops) {
      EXPECT_THROW(check_embedment(*s), run_stopped);
    } else {
      EXPECT_NO_THROW(check_embedment(*s));
    }
    EXPECT_EQ(console, r.console_text);
    EXPECT_EQ(report, r.report_text);
  }
}

// A figure too wide for its field gets a field just wide enough, never a
// field of asterisks.
TEST_F(EmbedmentChecks, FiguresTooWideForTheirFieldsWidenThem) {
  struct row {
    const char* name;
    double pile_length, last_row_depth, profile_bottom;
    std::string console_text, report_text;
  };
  const std::string check_a_start =
      "\r\n\r\n\r\n          COMPUTATION DOES NOT PROCEED BECAUSE NO SOIL INFORMATION\r\n"
      "          WAS PROVIDED AT THE DEPTH ";
  const std::string check_a_end =
      " FT.\r\n          PLEASE NOTE THAT SOIL SHOULD EXTEND AT LEAST THE \r\n"
      "           PILE LENGTH PLUS TWO PILE DIAMETERS\r\n";
  const std::string check_b_start =
      "\r\n\r\n          COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE ";
  const std::string check_b_middle =
      " FT.\r\n          IS LESS THAN PILE EMBEDDED LENGTH PLUS TWO TIMES THE PILE DIAMETER ";
  for (const row& r : {
           row{"a required depth of 1.0E8 ft", 99999998.0, 60.0, 60.0,
               check_a_start + "100000000.00" + check_a_end,
               check_b_start + "  60.00" + check_b_middle + "100000000.00 FT.\r\n"},
           row{"a profile of 12345.6 ft", 20000.0, 1.0E6, 12345.6, "",
               check_b_start + "12345.60" + check_b_middle + "  20002.00 FT.\r\n"},
           row{"a profile of -1234.5 ft", 48.0, 60.0, -1234.5, "",
               check_b_start + "-1234.50" + check_b_middle + "     50.00 FT.\r\n"},
       }) {
    SCOPED_TRACE(r.name);
    console.clear();
    report.clear();
    s->pile.pile_length = r.pile_length;
    s->soil.soil_depth(2) = r.last_row_depth;
    s->soil.soil_profile_bottom = r.profile_bottom;
    EXPECT_THROW(check_embedment(*s), run_stopped);
    EXPECT_EQ(console, r.console_text);
    EXPECT_EQ(report, r.report_text);
  }
}

// The message would print the depth that is not a number: the run stops
// with the non-finite rule instead, and the message is not written.
TEST_F(EmbedmentChecks, ADepthThatIsNotANumberStops) {
  s->soil.soil_depth(2) = 60.0;
  s->soil.soil_profile_bottom = 60.0;
  s->pile.pile_length = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(check_embedment(*s), non_finite_result);
  EXPECT_EQ(console, "");
  EXPECT_EQ(s->files.place.section, report_section::embedment_check);
}

TEST_F(EmbedmentChecks, NoSoilRowsIsAnInputError) {
  s->soil.soil_row_count = 0;
  EXPECT_THROW(check_embedment(*s), input_error);
}

// The line under the message of a figure that is not finite names the
// section being written and its row, curve, load step or depth.
TEST(PlaceLine, NamesTheSectionAndItsRowCurveOrDepth) {
  struct row {
    report_section section;
    flag method;
    int number, segment;
    double depth;
    const char* expected;
  };
  const double nan_value = std::numeric_limits<double>::quiet_NaN();
  for (const row& r : {
           row{report_section::report_header, flag::fhwa, 0, 0, 0.0,
               "WHILE WRITING THE REPORT HEADER"},
           row{report_section::embedment_check, flag::fhwa, 0, 0, 0.0,
               "WHILE CHECKING THE DEPTH OF THE SOIL PROFILE"},
           row{report_section::input_echo, flag::fhwa, 0, 0, 0.0, "WHILE WRITING THE INPUT ECHO"},
           row{report_section::input_echo, flag::fhwa, 3, 0, 0.0,
               "WHILE WRITING THE INPUT ECHO AT SOIL ROW 3"},
           row{report_section::area_table, flag::fhwa, 2, 0, 0.0,
               "WHILE WRITING THE INPUT ECHO AT ROW 2 OF THE CROSS SECTION AREA TABLE"},
           row{report_section::capacity_table, flag::api, 0, 0, 12.5,
               "WHILE WRITING THE CAPACITY TABLE OF THE API RP-2A (2010) METHOD AT PILE LENGTH "
               "12.50 FT."},
           row{report_section::capacity_table, flag::user, 0, 0, 1.0E30,
               "WHILE WRITING THE CAPACITY TABLE OF THE GENERAL METHOD AT PILE LENGTH 0.1000E+31 FT."},
           row{report_section::capacity_table, flag::uwa, 0, 0, nan_value,
               "WHILE WRITING THE CAPACITY TABLE OF THE UNIV. OF WESTERN AUSTRALIA (UWA) METHOD"},
           row{report_section::tz_curves, flag::fhwa, 4, 0, -0.125,
               "WHILE WRITING THE T-Z CURVES AT CURVE 4, DEPTH -0.12 FT."},
           row{report_section::tip_curve, flag::fhwa, 7, 0, 0.0,
               "WHILE WRITING THE TIP LOAD-MOVEMENT CURVE AT POINT 7"},
           row{report_section::load_distribution, flag::fhwa, 2, 9, 0.0,
               "WHILE WRITING THE LOAD DISTRIBUTION OF LOAD STEP 2 AT SEGMENT 9 (COUNTED FROM THE "
               "TIP)"},
           row{report_section::load_settlement, flag::fhwa, 13, 0, 0.0,
               "WHILE WRITING THE LOAD VERSUS SETTLEMENT CURVE AT LOAD STEP 13"},
           row{report_section::verification_curves, flag::fhwa, 1, 0, 20.0,
               "WHILE WRITING THE VERIFICATION T-Z CURVES AT CURVE 1, DEPTH 20.00 FT."},
       }) {
    SCOPED_TRACE(r.expected);
    auto s = make_fresh_state();
    set_unit_labels(s->labels, 1);
    s->files.place = start_of(r.section, r.method);
    s->files.place.number = r.number;
    s->files.place.segment = r.segment;
    s->files.place.depth = r.depth;
    EXPECT_EQ(place_line(*s), r.expected);
  }
}

// Runs in an empty folder with the console captured.
struct RunAnalysis : ::testing::Test {
  in_temp_folder folder;
  std::unique_ptr<engine_state> s = make_fresh_state();
  std::string console;
  int result = 0;
  void SetUp() override { s->files.console.capture = &console; }
  void run() {
    result = 0;
    console.clear();
    s->files.console.capture = &console;
    run_analysis(*s, result);
  }
};

TEST_F(RunAnalysis, SetsItsDefaultsBeforeReadingAnything) {
  s->run.water_table_depth = 3.0;
  s->run.tension_factor = 0.5;
  s->names.input_file_name.assign("from an earlier call");
  run();  // no names.dat
  EXPECT_EQ(result, 1);
  EXPECT_EQ(s->run.water_table_depth, 99999.0);
  EXPECT_EQ(s->run.tension_factor, 1.0);
  EXPECT_EQ(s->names.input_file_name.trimmed(), "ucheck");
}

TEST_F(RunAnalysis, ABadNamesDatStopsBeforeAnyFileIsWritten) {
  for (const char* text : {static_cast<const char*>(nullptr), "v\na\nb\nx\n", "v\na\nb\n1\nin\n"}) {
    SCOPED_TRACE(text ? text : "(no names.dat)");
    std::filesystem::remove("names.dat");
    if (text != nullptr) write_file("names.dat", text);
    run();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(console.rfind("\r\n     INPUT ERROR: ", 0), 0u) << console;
    EXPECT_NE(console.find("names.dat"), std::string::npos) << console;
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
  }
}

TEST_F(RunAnalysis, AMissingInputFileIsReportedOnConsoleAndInTheReport) {
  write_file("names.dat", "V1\na\nb\n1\nabsent.dat\nout.txt\nplot.txt\ncpt.txt\n");
  write_file("cpt.txt", "0 0\n");
  run();
  EXPECT_EQ(result, 1);
  const std::string report = read_file("out.txt");
  const std::string message = "\r\n     INPUT ERROR: ";
  ASSERT_NE(console.find(message), std::string::npos) << console;
  const std::string console_tail = console.substr(console.find(message));
  EXPECT_NE(console_tail.find("absent.dat"), std::string::npos) << console_tail;
  // The report holds the header, then the same message; the plot file is
  // opened only after the input data file.
  EXPECT_NE(report.find("Time and Date of Analysis"), std::string::npos);
  ASSERT_GE(report.size(), console_tail.size());
  EXPECT_EQ(report.substr(report.size() - console_tail.size()), console_tail);
  EXPECT_FALSE(std::filesystem::exists("plot.txt"));
  EXPECT_FALSE(is_open(s->files.report));
  EXPECT_FALSE(is_open(s->files.plot));
}

TEST_F(RunAnalysis, AnUnopenableReportStopsWithTheConsoleMessageOnly) {
  write_file("names.dat", "V1\na\nb\n1\nin.dat\nno/such/folder/out.txt\nplot.txt\ncpt.txt\n");
  run();
  EXPECT_EQ(result, 1);
  EXPECT_NE(console.find("INPUT ERROR: the report file no/such/folder/out.txt cannot be opened "
                         "for writing: No such file or directory"),
            std::string::npos)
      << console;
}

TEST_F(RunAnalysis, AMissingCptFileNamesItsPath) {
  write_file("names.dat", "V1\na\nb\n1\nin.dat\nout.txt\nplot.txt\nabsent.cpt\n");
  write_file("in.dat", "");
  run();
  EXPECT_EQ(result, 1);
  EXPECT_NE(console.find("absent.cpt"), std::string::npos) << console;
  // The plot file was opened before the CPT file and is closed empty.
  EXPECT_EQ(read_file("plot.txt"), "");
}

// A 50 ft closed steel pipe in one sand layer, API RP 2A selected, with the
// user tip movements switched on: the settlement analysis is set up before
// the passes, so a movement it cannot use rejects the run before any
// capacity table or plot record is written.
std::string sand_pile_input(const std::string& tip_movements,
                            const std::string& length_increment = "1") {
  return "TIP MOVEMENT CHECK\nDESIGNER\nJOB\n"
         "1 5 2 1\n"
         "0 0 18 17 29000000 50 0\n"
         "0 0 0\n"
         "0 " +
         length_increment +
         " 1 0 4 0 0\n"
         "0 0 0 1 0 0 0 0 0\n"
         "60 0\n"
         "0 1 0.8 120 32 0\n"
         "9999000 0 0 15 0 -1 0 0 0 1 1 0 0 0\n"
         "60 1 0.8 120 32 0\n"
         "9999000 0 0 15 0 -1 0 0 0 1 1 0 0 0\n"
         "0\n0 1.0\n0 0 0\n0 0\n0 0\n0\n"
         "1\n3\n" +
         tip_movements + "0\n0 0\n";
}

// A tip movement the settlement analysis cannot use is refused where it is
// read, naming its line: the report holds the header and the message.
TEST_F(RunAnalysis, TipMovementsTheSettlementAnalysisCannotUseAreRefusedWhenRead) {
  struct row {
    const char* name;
    std::string movements;
    int result;
    const char* message;  // the last record of the report; empty: no error
  };
  for (const row& r : {
           row{"movements above 0", "0.01\n0.05\n0.1\n", 0, ""},
           row{"a zero movement", "0.01\n0\n0.1\n", 1,
               "\r\n     INPUT ERROR: input data file input.dat, line 23: tip movement 2 is 0; "
               "the tip movements must be greater than 0\r\n"},
       }) {
    SCOPED_TRACE(r.name);
    write_file("names.dat", "V1\na\nb\n1\ninput.dat\nout.txt\nplot.txt\ncpt.txt\n");
    write_file("cpt.txt", "0 0\n");
    write_file("input.dat", sand_pile_input(r.movements));
    run();
    EXPECT_EQ(result, r.result) << console;
    const std::string report = read_file("out.txt");
    const std::string plot = read_file("plot.txt");
    if (r.result == 0) {
      EXPECT_EQ(console.find("INPUT ERROR"), std::string::npos) << console;
      // The API RP 2A table follows the echo.
      EXPECT_GT(report.find("*  API RP-2A (2010)  *"), report.find("* COMPUTATION RESULT *"));
      EXPECT_NE(report.find("*  API RP-2A (2010)  *"), std::string::npos);
      EXPECT_FALSE(plot.empty());
    } else {
      // The message is the last record of the report and of the console.
      const std::string message = r.message;
      EXPECT_EQ(report.find("* INPUT INFORMATION *"), std::string::npos);
      ASSERT_GE(report.size(), message.size());
      EXPECT_EQ(report.substr(report.size() - message.size()), message);
      ASSERT_GE(console.size(), message.size());
      EXPECT_EQ(console.substr(console.size() - message.size()), message);
      EXPECT_EQ(plot, "");
    }
  }
}

// A 0.1 ft length increment over the 60 ft profile needs 600 segments: the
// run stops after the whole input echo, before any check or table of the
// analysis.
TEST_F(RunAnalysis, TheSegmentLimitStopsAfterTheInputEcho) {
  write_file("names.dat", "V1\na\nb\n1\ninput.dat\nout.txt\nplot.txt\ncpt.txt\n");
  write_file("cpt.txt", "0 0\n");
  write_file("input.dat", sand_pile_input("0.01\n0.05\n0.1\n", "0.1"));
  run();
  EXPECT_EQ(result, 1);
  const std::string message =
      "\r\n\r\n YOUR NUMBERS OF SEGMENT  600 IS LARGER THAN\r\n"
      " DEFAULT VALUE 500. YOU MIGHT WANT TO CHANGE THE LENGTH OF \r\n"
      " SEGMENT OR CONSULT TAVRIK, INC. FOR CHANGING THE DEFAULT VALUE\r\n";
  const std::string report = read_file("out.txt");
  const std::size_t box = report.find("* COMPUTATION RESULT *");
  ASSERT_NE(box, std::string::npos);
  ASSERT_GE(report.size(), message.size());
  EXPECT_EQ(report.substr(report.size() - message.size()), message);
  EXPECT_EQ(report.find("INPUT ERROR"), std::string::npos);
  // The console: the progress line, then the same message, nothing after it.
  const std::string progress = "         COMPUTATION IS PROCEEDING........\r\n";
  const std::size_t at = console.find(progress);
  ASSERT_NE(at, std::string::npos) << console;
  EXPECT_EQ(console.substr(at + progress.size()), message);
  EXPECT_EQ(read_file("plot.txt"), "");
  EXPECT_FALSE(is_open(s->files.report));
  EXPECT_FALSE(is_open(s->files.plot));
}

void record_phase(void* context, run_phase phase) {
  static_cast<std::vector<run_phase>*>(context)->push_back(phase);
}

// The phase observer of the state hears each phase as it begins, also of a
// run that stops early.
TEST_F(RunAnalysis, ThePhaseObserverHearsThePhasesInOrder) {
  using p = run_phase;
  struct row {
    const char* name;
    const char* length_increment;  // null: no names.dat
    int result;
    std::vector<run_phase> phases;
  };
  const row rows[] = {
      {"a complete run",
       "1",
       0,
       {p::reading, p::echo, p::pass_1, p::pass_2, p::settlement, p::writing, p::finished}},
      {"a stop at the segment limit", "0.1", 1, {p::reading, p::echo, p::writing, p::finished}},
      {"no names.dat", nullptr, 1, {p::reading, p::writing, p::finished}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove("names.dat");
    if (r.length_increment != nullptr) {
      write_file("names.dat", "V1\na\nb\n1\ninput.dat\nout.txt\nplot.txt\ncpt.txt\n");
      write_file("cpt.txt", "0 0\n");
      write_file("input.dat", sand_pile_input("0.01\n0.05\n0.1\n", r.length_increment));
    }
    std::vector<run_phase> heard;
    s->observer = phase_observer{record_phase, &heard};
    run();
    EXPECT_EQ(result, r.result) << console;
    EXPECT_EQ(heard, r.phases);
  }
}

}  // namespace
}  // namespace korvu
