/*
 * Checks the text that the input echo writes to the report, and the state values that change while
 * it is written. Each test reads a data file into a new state with state_from, and nearly all then
 * override a few fields before running the echo. The focused tests run one half through echo_text,
 * either write_run_and_pile_echo or write_soil_echo, and pick records out by heading, substring or
 * fixed position. The last two run write_input_echo as a whole and compare it with a stored file.
 * Expected strings therefore mix numbers set in a test with numbers from the data file, so an edit
 * to english_pipe.dat can break many tests at once.
 */
#include "engine/run/input_echo.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/sp.h"
#include "engine/run/input_data_file.h"
#include "support/expected_file.h"

namespace korvu {
namespace {

using testing::expect_file;
using testing::with_lf;

const std::string data_dir = std::string(KORVU_TEST_DATA_DIR) + "/run/data/";

// A state read from an input data file of tests/run/data, as the run has
// it when the echo starts.
std::unique_ptr<engine_state> state_from(const std::string& input_name) {
  auto s = make_fresh_state();
  // Set before the read, so a value that the reader stores for either field replaces the one given
  // here.
  s->run.water_table_depth = 99999.0_sp;
  s->run.tension_factor = 1.0_sp;
  input_file in;
  in.open(data_dir + input_name, "input data file");
  read_input_data_file(*s, in);
  // Has to follow the read, because the labels are chosen by the unit system that the read leaves
  // in the state.
  set_unit_labels(s->labels, s->run.unit_system);
  return s;
}

// What one half of the echo writes for the state, with LF line ends.
std::string echo_text(engine_state& s, void (*half)(engine_state&)) {
  std::string out;
  // The report text goes into a local string through a raw pointer. The pointer is cleared again
  // before returning, since the string dies with this call while the state lives on and may be
  // echoed a second time.
  s.files.report.capture = &out;
  half(s);
  s.files.report.capture = nullptr;
  return with_lf(out);
}

// Empty records are kept, so an index into the result is the zero-based record number in the
// report. A final line feed does not add an empty record at the end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The records after the first one equal to `heading` up to (not including)
// the first empty record.
std::vector<std::string> section(const std::string& text, const std::string& heading) {
  // A heading must match a whole record, margin and trailing blanks included. If it is not found,
  // i ends past the last record, both later loops are skipped and the result is empty, just as for
  // a heading with nothing after it. A test that expects no heading has to look for its text
  // instead.
  const std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != heading) ++i;
  for (++i; i < lines.size() && lines[i].empty(); ++i) {
  }
  for (; i < lines.size() && !lines[i].empty(); ++i) found.push_back(lines[i]);
  return found;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The left margin of the report. With it in a search string the match is tied to the start of the
// wording: ten blanks and "CIRCULAR" cannot match inside ten blanks and "NONCIRCULAR".
const std::string ten(10, ' ');

TEST(InputEcho, PileTypeLinesAndPropertiesFollowThePileType) {
  struct row {
    const char* name;
    // Types 1 to 7 are covered. Type 3 is the one whose wording also depends on the perimeter: 0
    // gives the circular form, 56.5 the square one with noncircular properties.
    int pile_type;
    double perimeter;
    // 0 adds the open-ended line and 1 the close-ended line, but only for pipe and circular
    // precast piles. With 2 a pipe gets neither line and still keeps its inner diameter, enhanced
    // end and plug records.
    int end_closed;
    std::vector<std::string> type_lines;
    // Points into the strings circular and noncircular below, so they have to outlive the table
    // and stay unmodified.
    const char* properties;  // heading of the properties
    bool inner_diameter;
    // One flag serves two checks because both blocks appear together: for pipe piles whatever the
    // end code, and for circular precast piles only when open-ended.
    bool enhanced_and_plug;
  };
  const std::string pipe = ten + "Steel pipe pile or non-tapered portion of monotube pile";
  const std::string open = ten + "- Open-Ended Pile";
  const std::string closed = ten + "- Close-Ended Pile";
  const std::string circular = ten + "CIRCULAR PILE PROPERTIES : ";
  const std::string noncircular = ten + "NONCIRCULAR PILE PROPERTIES : ";
  const row rows[] = {
      {"open pipe", 1, 0, 0, {pipe, open}, circular.c_str(), true, true},
      {"closed pipe", 1, 0, 1, {pipe, closed}, circular.c_str(), true, true},
      {"pipe, end neither", 1, 0, 2, {pipe}, circular.c_str(), true, true},
      {"timber", 2, 0, 0, {ten + "Timber pile"}, circular.c_str(), false, false},
      {"open circular precast",
       3,
       0,
       0,
       {ten + "Precast concrete pile (Circular/Tubular)", open},
       circular.c_str(),
       true,
       true},
      {"closed circular precast",
       3,
       0,
       1,
       {ten + "Precast concrete pile (Circular/Tubular)", closed},
       circular.c_str(),
       true,
       false},
      {"square precast",
       3,
       56.5,
       0,
       {ten + "Precast concrete pile (Square/Rectangular/Orthogonal)"},
       noncircular.c_str(),
       false,
       false},
      {"step-taper", 4, 0, 0, {ten + "Raymond step-taper pile"}, circular.c_str(), false, false},
      {"uniform taper",
       5,
       0,
       0,
       {ten + "Raymond Uniform taper pile"},
       circular.c_str(),
       false,
       false},
      {"H-pile", 6, 56.0, 0, {ten + "H-Pile/Steel Pile"}, noncircular.c_str(), false, false},
      {"tapered monotube",
       7,
       0,
       0,
       {ten + "Tapered portion of Monotube pile"},
       circular.c_str(),
       false,
       false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = state_from("english_pipe.dat");
    s->pile.pile_type = r.pile_type;
    s->run_own.pile_perimeter = r.perimeter;
    s->pile.pile_end_closed = r.end_closed;
    const std::string text = echo_text(*s, write_run_and_pile_echo);
    EXPECT_EQ(section(text, ten + "PILE TYPE : "), r.type_lines);
    EXPECT_TRUE(contains(text, r.properties));
    // The 23 in. here and the 24 in. below come from the data file. The rows never change them, so
    // these checks show only whether the record is printed.
    EXPECT_EQ(contains(text, "- INTERNAL DIAMETER, ID     =     23.00 IN."), r.inner_diameter);
    EXPECT_EQ(contains(text, "- LENGTH OF ENHANCED "), r.enhanced_and_plug);
    EXPECT_EQ(contains(text, "PLUGGED/UNPLUGGED CONDITIONS : "), r.enhanced_and_plug);
    const bool noncircular_pile = std::string(r.properties) == noncircular;
    EXPECT_EQ(contains(text, "- OUTSIDE DIAMETER, OD      =     24.00 IN."), !noncircular_pile);
    EXPECT_EQ(contains(text, "- PERIMETER OF PILE         ="), noncircular_pile);
  }
}

TEST(InputEcho, NonCircularPropertiesPrintTheValuesAsRead) {
  auto s = state_from("english_pipe.dat");
  s->pile.pile_type = 6;
  s->run_own.pile_perimeter = 56.25;
  // The echo takes tip area and batter from the as-read fields, so the values are placed there and
  // must appear unconverted, with the batter still in degrees.
  s->run_own.tip_area_as_read = 15.5;
  s->run_own.batter_degrees_as_read = 12.5;
  const std::string text = echo_text(*s, write_run_and_pile_echo);
  const std::vector<std::string> expected = {
      ten + "- TOTAL PILE LENGTH, TL     =     65.00 FT.",
      ten + "- BATTER ANGLE              =     12.50 DEG",
      ten + "- PILE STICKUP LENGTH, PSL  =      5.00 FT.",
      ten + "- ZERO FRICTION LENGTH, ZFL =      0.00 FT.",
      ten + "- PERIMETER OF PILE         =     56.25 IN.",
      ten + "- TIP AREA OF PILE          =     15.50 IN2",
      ten + "- INCREMENT OF PILE LENGTH",
      ten + "  USED IN COMPUTATION       =      1.00 FT.",
  };
  EXPECT_EQ(section(text, ten + "NONCIRCULAR PILE PROPERTIES : "), expected);
  // The total length is printed as 65.00 ft, but the state is left with the embedded length: 65
  // less 5 of stickup and 0 of zero friction length gives 60. Code that runs after the echo sees
  // the shorter value.
  EXPECT_DOUBLE_EQ(s->pile.pile_length, 60.0);
}

TEST(InputEcho, EnhancedEndLinesCompareWithTheEmbeddedLength) {
  struct row {
    double stickup;
    // False only when the enhanced length equals the embedded length exactly. The length set below
    // is 65 - 1.0E-7. Stickup 5 leaves 60 and stickup 0 leaves 65, which both differ from it,
    // while stickup 1.0E-7 leaves the same number. A comparison with a tolerance would lose the
    // lines for stickup 0.
    bool lines;
  };
  // Without an enhanced end its length is the total length less 1.0E-7.
  for (const row& r : {row{5.0, true}, row{0.0, true}, row{1.0E-7_sp, false}}) {
    SCOPED_TRACE(r.stickup);
    auto s = state_from("english_pipe.dat");
    // Uses the same 1.0E-7_sp literal as the third row, so that both subtractions give the
    // identical double. Printed with two decimals it shows as 65.00.
    s->pile.enhanced_end_length = 65.0 - 1.0E-7_sp;
    s->pile.end_inner_diameter = 23.0;
    s->pile.stickup_length = r.stickup;
    const std::string text = echo_text(*s, write_run_and_pile_echo);
    EXPECT_EQ(contains(text, ten + "  END SECTION               =     65.00 FT.\n" + ten +
                                 "- INTERNAL DIAMETER OF \n" + ten +
                                 "  ENHANCED END SECTION      =     23.00 IN."),
              r.lines);
  }
}

TEST(InputEcho, PlugLinesFollowThePlugOption) {
  struct row {
    int option;
    // Null means that the option prints nothing at all, not even the heading. That is why the null
    // case searches the whole text: an empty section could not tell a missing heading from a
    // heading without lines.
    const char* line;
  };
  const row rows[] = {{0, "Internal Pile Plug Calculated by Program"},
                      {1, "Plugged for open-ended pile"},
                      {2, "Unplugged for open-ended pile"},
                      {3, nullptr}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.option);
    auto s = state_from("english_pipe.dat");
    s->run.plug_option = r.option;
    const std::string text = echo_text(*s, write_run_and_pile_echo);
    const std::vector<std::string> lines = section(text, ten + "PLUGGED/UNPLUGGED CONDITIONS : ");
    if (r.line) {
      EXPECT_EQ(lines, std::vector<std::string>{ten + r.line});
    } else {
      EXPECT_FALSE(contains(text, "PLUGGED/UNPLUGGED"));
    }
  }
}

TEST(InputEcho, LoadingLines) {
  struct row {
    // Only 1 is tension; 0 and 2 both print as compression. The reduction factor needs tension and
    // the API method together, so the last two rows keep the API flag on to show that it is not
    // enough alone.
    int load_type;
    int api_flag;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {1, 1, {ten + "- TENSION  ", ten + "  REDUCTION FACTOR FOR TENSION LOADING =      0.80"}},
      {1, 0, {ten + "- TENSION  "}},
      {0, 1, {ten + "- COMPRESSION  "}},
      {2, 1, {ten + "- COMPRESSION  "}},
  };
  for (const row& r : rows) {
    // Joins the two codes into one number for the failure message: load type 2 with flag 1 shows
    // as 21.
    SCOPED_TRACE(r.load_type * 10 + r.api_flag);
    auto s = state_from("english_pipe.dat");
    s->run.load_type = r.load_type;
    s->run.method_flags(flag::api) = r.api_flag;
    EXPECT_EQ(section(echo_text(*s, write_run_and_pile_echo), ten + "TYPE OF LOADING : "), r.lines);
  }
}

TEST(InputEcho, MethodLinesAndTheirOptions) {
  auto s = state_from("english_pipe.dat");
  s->run.tz_method = 0;
  s->run.lrfd_output_option = 0;
  // Flags are numbered from 1 to method_count. Turning all of them on lets one run check the order
  // of the method lines as well as their wording.
  for (int k = 1; k <= method_count; ++k) s->run.method_flags(static_cast<flag>(k)) = 1;
  s->run.method_flags(flag::lambda) = 2;  // only 1 selects
  s->run.critical_depth_option = 0;
  s->run.long_pile_option = 0;
  s->run.clay_drained = 0;
  // The next check spans the heading, one empty record and the line for unfactored output, so any
  // method line printed between them would make it fail.
  const std::string text = echo_text(*s, write_run_and_pile_echo);
  // A t-z method outside 1 to 9 has no line.
  EXPECT_TRUE(
      contains(text, ten + "METHOD FOR UNIT LOAD TRANSFERS : \n\n" + ten +
                         "  Unfactored Unit Side Friction and Unit Side Resistance are used.\n"));
  const std::vector<std::string> expected = {
      ten + "- FHWA (Federal Highway Administration)",
      ten + "- USACE (U.S. Army Corps of Engineers)",
      ten + "  # Critical Depth Method for Sand:",
      ten + "    10 to 20 Pile Diameter based on the Density",
      ten + "- API RP 2A (American Petroleum Institute)",
      ten + "- Load-transfer Units specified by User",
      ten + "- NGI (Norwegian Geotechnical Institute)",
      ten + "- ICP/MTD (Imperial College of London)",
      ten + "  # Use Undrained Condition for Clay",
      ten + "- FUGRO (Offshore Driven Piles in Sand)",
      ten + "- UWA (University of Western Australia)",
  };
  EXPECT_EQ(section(text, ten + "COMPUTATION METHOD(S) FOR PILE CAPACITY : "), expected);

  // With the option at 0 the USACE line is followed by two lines on critical depth. At 1 they
  // disappear and the API line moves up to third place, which the shortened comparison below
  // relies on.
  s->run.critical_depth_option = 1;  // searched by the method: no line
  s->run.method_flags(flag::icp_mtd) = 0;
  const std::vector<std::string> usace = {ten + "- FHWA (Federal Highway Administration)",
                                          ten + "- USACE (U.S. Army Corps of Engineers)",
                                          ten + "- API RP 2A (American Petroleum Institute)"};
  // Second echo of the same state, which the first one has already changed, for example in its
  // pile length. Only method lines are compared here; a check on lengths would need a new state.
  const std::vector<std::string> lines = section(
      echo_text(*s, write_run_and_pile_echo), ten + "COMPUTATION METHOD(S) FOR PILE CAPACITY : ");
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), usace);
}

// The line needs three things at once: a tapered type (2, 4, 5 or 7), the API flag, and an angle
// other than 0. The last three rows each take away one of them.
TEST(InputEcho, TaperAngleOnlyForTaperedPilesWithApi) {
  struct row {
    int pile_type;
    int api_flag;
    double taper;
    bool line;
  };
  const row rows[] = {
      {2, 1, 0.5, true},  {4, 1, 0.5, true},  {5, 1, 0.5, true},  {7, 1, 0.5, true},
      {2, 0, 0.5, false}, {1, 1, 0.5, false}, {2, 1, 0.0, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pile_type * 10 + r.api_flag);
    auto s = state_from("english_pipe.dat");
    s->pile.pile_type = r.pile_type;
    s->run.method_flags(flag::api) = r.api_flag;
    s->pile.taper_angle = r.taper;
    EXPECT_EQ(contains(echo_text(*s, write_run_and_pile_echo),
                       ten + "Angle of taper for a tapered pile  (degrees) =      0.50\n"),
              r.line);
  }
}

TEST(InputEcho, CrossSectionAreaByAreaOption) {
  struct row {
    // 0 computes the area from the diameters and stores it as the constant area. 1 and -1 print
    // the 12.5 already in the state, while 2 and 3 print a table and leave that 12.5 alone.
    int option;
    int rows;
    std::vector<std::string> lines;
    double area;
  };
  const std::string modulus = ten + "- MODULUS OF ELASTICITY     = 0.290E+08 PSI";
  const row rows[] = {
      // 0.7854 x (144 - 132.25) = 9.228 in2
      {0, 0, {modulus, ten + "- CROSS SECTION AREA        =      9.23 IN2"}, 0.7854_sp * 11.75},
      {1, 0, {modulus, ten + "- CROSS SECTION AREA        =     12.50 IN2"}, 12.5},
      {-1, 0, {modulus, ten + "- CROSS SECTION AREA        =     12.50 IN2"}, 12.5},
      {2,
       0,
       {modulus, ten + "- CROSS SECTION AREA ALONG PILE LENGTH",
        ten + " DIST.,FT.           AREA,IN2"},
       12.5},
      {3,
       2,
       {modulus, ten + "- CROSS SECTION AREA ALONG PILE LENGTH",
        ten + " DIST.,FT.           AREA,IN2", ten + "      0.00                9.23",
        ten + "     40.50               10.00"},
       12.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.option);
    auto s = state_from("english_pipe.dat");
    s->run_own.outer_diameter_as_read = 12.0;
    s->pile.shaft_inner_diameter = 11.5;
    s->transfer.area_option = r.option;
    s->transfer.area_row_count = r.rows;
    // Both table rows are filled in for each case, including those with a row count of 0. Option 2
    // then prints the headings alone, which shows that the count decides and not the contents.
    s->transfer.area_distance(1) = 0.0;
    s->transfer.area_value(1) = 9.228;
    s->transfer.area_distance(2) = 40.5;
    s->transfer.area_value(2) = 10.0;
    EXPECT_EQ(section(echo_text(*s, write_run_and_pile_echo), ten + "DATA FOR AXIAL STIFFNESS : "),
              r.lines);
    EXPECT_DOUBLE_EQ(s->pile.constant_area, r.area);
  }
}

TEST(InputEcho, TitleIsCutToSeventyColumns) {
  auto s = state_from("english_pipe.dat");
  const std::string title(72, 'T');
  s->names.title_lines(1).assign(title);
  const std::vector<std::string> lines = lines_of(echo_text(*s, write_run_and_pile_echo));
  // Stops the test before the index below could run past the end when the echo is shorter than
  // expected.
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[10], ten + std::string(70, 'T'));
}

// Row 2 of the English file (20 ft, sand, K 1.0, 115 pcf, 34 degrees, Nq 25)
// up to its friction angle; the estimates at 34 degrees are 55.60 (FHWA)
// and 43.00 (USACE).
const std::string unmarked_start = ten + "  20.00   SAND      1.00       115.00        34.00";
// Row 1 (K 0, Nq 0, 32 degrees): marked, K shown as 0.80 and Nq as the API
// value at 27 degrees; estimates 40.40 and 30.00.
const std::string marked_start = ten + "   0.00   SAND      0.80*      120.00        32.00";

TEST(InputEcho, SoilHeaderAndRowFormFollowTheSelectedMethods) {
  struct row {
    const char* name;
    // The FHWA and USACE flags add a column of estimates when they are 1. Those values carry two
    // asterisks even in row 2, where the file gives an Nq, because they come from the friction
    // angle.
    int fhwa;
    int usace;
    int api;
    std::string depth_heading;  // the third heading record
    std::string unmarked;       // row 2 after its friction angle
    std::string marked;         // row 1 after its friction angle
    bool estimated_footnote;
    // These two default to 0 so that most rows can leave them out. They exist for the cases where
    // the sum of the flags leaves the 32-bit range.
    int lambda = 0;
    int user = 0;
  };
  const std::string h1 = ten + " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR";
  const std::string h_fhwa = ten + " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES      FHWA";
  const std::string h_usace = ten + " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES     ARMY C.";
  const std::string h_both =
      ten + " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES      FHWA       ARMY C.";
  const std::string h5 =
      ten + " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR        FHWA";
  const std::string h6 =
      ten + " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR       ARMY C.";
  const std::string h7 =
      ten +
      " DEPTH    TYPE    PRESSURE   WEIGHT       DEGREES    FACTOR        FHWA        ARMY C.";
  const row rows[] = {
      {"neither", 0, 0, 1, h1, "     25.00", "     28.00**", true},
      {"FHWA only", 1, 0, 0, h_fhwa, "     55.60**", "     40.40**", true},
      {"USACE only", 0, 1, 0, h_usace, "     43.00**", "     30.00**", true},
      {"both only", 1, 1, 0, h_both, "     55.60**     43.00**", "     40.40**     30.00**", true},
      {"FHWA and API", 1, 0, 1, h5, "     25.00       55.60**", "     28.00**     40.40**", true},
      {"USACE and API", 0, 1, 1, h6, "     25.00       43.00**", "     28.00**     30.00**", true},
      {"all three", 1, 1, 1, h7, "     25.00       55.60**     43.00**",
       "     28.00**     40.40**     30.00**", true},
      // A flag of 2 selects nothing but is not 0: header 7 with plain rows.
      {"FHWA flag 2", 2, 0, 1, h7, "     25.00", "     28.00**", true},
      // USACE flag 2 adds to the count: FHWA with other methods.
      {"USACE flag 2", 1, 2, 0, h5, "     25.00       55.60**", "     28.00**     40.40**", true},
      // Flags at the integer limits count as they are: a sum that would wrap
      // round to 1 in 32 bits (1 + 2 x 2147483647 + 2) is FHWA with others.
      {"flags summing past the integer limit", 1, 0, 2147483647, h5, "     25.00       55.60**",
       "     28.00**     40.40**", true, 2147483647, 2},
      {"flags summing below the integer limit", 0, 1, -2147483647 - 1, h6,
       "     25.00       43.00**", "     28.00**     30.00**", true, -2147483647 - 1, -1},
  };
  // The last case adds 1, twice -2147483648, and -1, which makes -4294967296 and would wrap round
  // to 0 in 32 bits. Its lowest integer is written as -2147483647 - 1 because 2147483648 does not
  // fit in an int, and negating it would give a wider type that the braces reject.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = state_from("english_pipe.dat");
    s->run.method_flags(flag::fhwa) = r.fhwa;
    s->run.method_flags(flag::usace) = r.usace;
    s->run.method_flags(flag::api) = r.api;
    // Written for each row, even when 0, so that a flag set by the data file cannot add to the sum
    // that picks the heading.
    s->run.method_flags(flag::lambda) = r.lambda;
    s->run.method_flags(flag::user) = r.user;
    const std::vector<std::string> lines = lines_of(echo_text(*s, write_soil_echo));
    ASSERT_GT(lines.size(), 14u);
    EXPECT_EQ(lines[9], r.depth_heading);
    EXPECT_EQ(lines[10], ten + "  FT.                        LB/FT^3");
    EXPECT_EQ(lines[11], marked_start + r.marked);
    EXPECT_EQ(lines[12], unmarked_start + r.unmarked);
  }
}

TEST(InputEcho, OnlyTheEarthPressureMarksRowsWithoutTheNqColumn) {
  auto s = state_from("english_pipe.dat");
  // Without these two flags the table has the FHWA column alone. Row 3 then shows its K of 0.80
  // unmarked, because the file gives it, and the estimate of 4.80 for 0 degrees.
  s->run.method_flags(flag::usace) = 0;
  s->run.method_flags(flag::api) = 0;
  const std::vector<std::string> lines = lines_of(echo_text(*s, write_soil_echo));
  ASSERT_GT(lines.size(), 20u);
  // Row 3: clay with K 0.8 and Nq 0 is not marked when Nq is not shown.
  EXPECT_EQ(lines[13], ten + "  20.00   CLAY      0.80        55.00         0.00      4.80**");
  // The six soil rows fill records 11 to 16, so this is the empty record that separates them from
  // the footnotes.
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], ten + "*  VALUE ASSUMED BY THE PROGRAM ");
  EXPECT_EQ(lines[19], ten + "** VALUE ESTIMATED BY THE PROGRAM BASED ON FRICTION ANGLE");
}

TEST(InputEcho, SoilFootnotesOnlyWhereSomethingWasAssumedOrEstimated) {
  struct row {
    int fhwa;
    double k_row1;
    double nq_row1;
    std::vector<std::string> after_rows;  // the records between the rows and the second table
  };
  const std::string assumed = ten + "*  VALUE ASSUMED BY THE PROGRAM ";
  const std::string estimated = ten + "** VALUE ESTIMATED BY THE PROGRAM BASED ON FRICTION ANGLE";
  const row rows[] = {
      {0, 1.0, 20.0, {"", "", ""}},
      {0, 0.0, 20.0, {"", assumed, "", "", ""}},
      {0, 1.0, 0.0, {"", estimated, "", "", ""}},
      {1, 1.0, 20.0, {"", estimated, "", "", ""}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.after_rows.size());
    auto s = state_from("english_pipe.dat");
    s->run.method_flags(flag::fhwa) = r.fhwa;
    s->run.method_flags(flag::usace) = 0;
    // Gives each row a K and an Nq, so that nothing is assumed or estimated until row 1 is changed
    // below. In the last case the FHWA column alone brings the footnote on estimates, though no
    // value is missing.
    for (int i = 1; i <= s->soil.soil_row_count; ++i) {
      s->soil.soil_props(i, soil_earth_pressure_coeff) = 1.0;
      s->soil.soil_props(i, soil_nq) = 20.0;
    }
    s->soil.soil_props(1, soil_earth_pressure_coeff) = r.k_row1;
    s->soil.soil_props(1, soil_nq) = r.nq_row1;
    const std::vector<std::string> lines = lines_of(echo_text(*s, write_soil_echo));
    // Eleven records come before the table and the file has six soil rows, so record 17 is the
    // first one after them. A row added to the file moves this position.
    const std::size_t first_after_rows = 11 + 6;
    ASSERT_GT(lines.size(), first_after_rows + r.after_rows.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + first_after_rows,
                                       lines.begin() + first_after_rows + r.after_rows.size()),
              r.after_rows);
    // Directly after the listed records the second table must begin, so one empty record too many
    // or too few also fails.
    EXPECT_EQ(lines[first_after_rows + r.after_rows.size()],
              ten + "MAXIMUM   MAXIMUM   UNDISTURB  REMOLDED ");
  }
}

TEST(InputEcho, SoilEchoWithoutRowsStillConvertsTheBatter) {
  auto s = state_from("english_pipe.dat");
  s->soil.soil_row_count = 0;
  s->run_own.batter_degrees_as_read = 10.0;
  // The batter is converted in the soil half of the echo, and this must not depend on the loop
  // over rows. The footnote on estimates does not need a row either: it follows the unit record
  // after one empty record.
  const std::string text = echo_text(*s, write_soil_echo);
  EXPECT_TRUE(contains(text, ten + "  FT.                        LB/FT^3\n\n" + ten +
                                 "** VALUE ESTIMATED BY THE PROGRAM BASED ON FRICTION ANGLE\n"));
  // 10 degrees times pi / 180 is 0.17453293; the tolerance is half a unit in the eighth decimal.
  EXPECT_NEAR(s->pile.batter_angle, 0.17453293, 5.0E-9);
}

TEST(InputEcho, UserValuesAndConeResistanceInTheReportUnits) {
  struct row {
    int unit_system;
    std::string strength_row;
    std::string cpt_row;
  };
  // Row 4 of the English file: su 1800, remolded 1000 psf, user friction
  // 600 and bearing 12000 psf, cone resistance 150000 psf; in the SI run the
  // same numbers are kPa.
  const row rows[] = {
      {1, ten + "0.10E+08* 0.10E+08*       1.80      1.00   8.00       0.60     12.00",
       ten + "  50.00  22.00     8.00    0.150E+03"},
      {2, ten + "0.10E+08* 0.10E+08*    1800.00   1000.00   8.00     600.00  12000.00",
       ten + "  50.00  22.00     8.00    0.150E+06"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.unit_system);
    auto s = state_from("english_pipe.dat");
    // The cone resistance table is printed only with this switch on, and cpt_row is looked up in
    // it.
    s->run.cpt_methods_enabled = 1;
    s->soil.soil_props(4, soil_qc) = 150000.0;
    if (r.unit_system == 2) {
      // state_from has already set the labels for the file's own system, so switching the system
      // means setting them again. English values are printed divided by 1000, 1800 psf as 1.80; SI
      // values are printed as they stand.
      s->run.unit_system = 2;
      set_unit_labels(s->labels, 2);
      // Strengths are stored again for the SI case, so it starts from exactly these numbers
      // whatever the English read left in the state.
      s->soil.soil_props(4, soil_su) = 1800.0;
      s->soil.soil_props(4, soil_su_remolded) = 1000.0;
    }
    const std::string text = echo_text(*s, write_soil_echo);
    EXPECT_TRUE(contains(text, r.strength_row + "\n")) << text;
    EXPECT_TRUE(contains(text, r.cpt_row + "\n")) << text;
  }
}

TEST(InputEcho, NoLimitMarksAndFootnoteFollowTheRowFlags) {
  struct row {
    // A flag of 1 puts an asterisk after the value in its own column, where a blank stands
    // otherwise, so the columns keep their positions. Either flag alone is enough for the
    // footnote.
    int friction_flag;  // of row 2 (2.5 and 60 ksf as read)
    int bearing_flag;
    std::string strength_row;
    bool footnote;
  };
  const std::string rest = "       0.00      0.00  22.00       0.00      0.00";
  const row rows[] = {
      {0, 0, ten + "0.25E+01  0.60E+02 " + rest, false},
      {1, 0, ten + "0.25E+01* 0.60E+02 " + rest, true},
      {0, 1, ten + "0.25E+01  0.60E+02*" + rest, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.friction_flag * 10 + r.bearing_flag);
    auto s = state_from("english_pipe.dat");
    // Clears the flags of all rows first, because the footnote answers to any row in the table and
    // a flag from the file would hide the effect of row 2.
    for (int i = 1; i <= s->soil.soil_row_count; ++i) {
      s->soil.no_friction_limit_flag(i) = 0;
      s->soil.no_bearing_limit_flag(i) = 0;
    }
    s->soil.no_friction_limit_flag(2) = r.friction_flag;
    s->soil.no_bearing_limit_flag(2) = r.bearing_flag;
    const std::string text = echo_text(*s, write_soil_echo);
    EXPECT_TRUE(contains(text, r.strength_row + "\n")) << text;
    EXPECT_EQ(contains(text, ten + "* MAXIMUM UNIT FRICTION AND/OR MAXIMUM UNIT BEARING \n"),
              r.footnote);
  }
}

TEST(InputEcho, CptTableOnlyWithTheCptSwitch) {
  // Values above 0 print the table, so 2 works like 1, while 0 and -1 leave it out.
  for (int enabled : {0, 1, 2, -1}) {
    SCOPED_TRACE(enabled);
    auto s = state_from("english_pipe.dat");
    s->run.cpt_methods_enabled = enabled;
    EXPECT_EQ(contains(echo_text(*s, write_soil_echo), ten + "  FT.      %                 KSF\n"),
              enabled > 0);
  }
}

TEST(InputEcho, EnglishSteelPipeMatchesItsExpectedEcho) {
  auto s = state_from("english_pipe.dat");
  std::string out;
  // Captures directly instead of using echo_text, so expect_file receives the text with its line
  // ends as the echo wrote them.
  s->files.report.capture = &out;
  write_input_echo(*s);
  expect_file(out, data_dir, "english_pipe.echo");
  // The three values changed on the way.
  EXPECT_DOUBLE_EQ(s->pile.pile_length, 60.0);
  EXPECT_DOUBLE_EQ(s->pile.batter_angle, 0.0);
  // For the 24 in. pipe with a 23 in. bore this is 0.7854 x (576 - 529) = 0.7854 x 47, about 36.91
  // in2.
  EXPECT_DOUBLE_EQ(s->pile.constant_area, 0.7854_sp * (24.0 * 24.0 - 23.0 * 23.0));
}

TEST(InputEcho, SiHPileWithCptDataMatchesItsExpectedEcho) {
  auto s = state_from("si_hpile_cpt.dat");
  std::string out;
  s->files.report.capture = &out;
  write_input_echo(*s);
  expect_file(out, data_dir, "si_hpile_cpt.echo");
  EXPECT_DOUBLE_EQ(s->pile.pile_length, 19.0);
  // The batter of 10 degrees is left in the state as radians. The expected value is built from the
  // same kind of literals instead of a rounded decimal, since the comparison allows only a few
  // units in the last place.
  EXPECT_DOUBLE_EQ(s->pile.batter_angle, 3.1415927_sp * 10.0 / 180.0_sp);
  EXPECT_DOUBLE_EQ(s->pile.constant_area, 0.0);  // the area table keeps the input's area
}

}  // namespace
}  // namespace korvu
