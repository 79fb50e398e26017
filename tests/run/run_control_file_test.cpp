/*
 * Checks the two readers that supply a run with its file names and its CPT points. The control
 * tests write names.dat into a temporary folder, call read_run_control_file and compare the names
 * stored in the state with the captured console text; where a path is unusable, a prepared stream
 * plays the user's answers. The CPT tests need no folder: they open text held in memory as an
 * input_file and pass it to read_cpt_data_file, which fills the same kind of state.
 */
#include "engine/run/run_control_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/model/input_error.h"
#include "engine/model/state.h"
#include "in_temp_folder.h"

namespace korvu {
namespace {

using testing_support::in_temp_folder;
using testing_support::write_file;

// Console answers for the fallback prompts, as a stream the reader can use.
std::unique_ptr<FILE, int (*)(FILE*)> console_answers(const std::string& text) {
  // The rewind puts the reader at the first answer, and C requires such a repositioning between
  // writing and reading one stream. The returned pointer owns the stream and closes it, so it must
  // outlive the read call.
  FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return {f, std::fclose};
}

struct RunControlFile : ::testing::Test {
  in_temp_folder folder;
  std::unique_ptr<engine_state> s = make_fresh_state();
  std::string console;
  void SetUp() override { s->files.console.capture = &console; }
};

TEST_F(RunControlFile, ReadsTheVersionAndTheFourPaths) {
  const std::string long_report(255, 'r');
  // Record 1 is cut to 12 characters, "Version 7.0 " with its blank. Record 4 gives its number
  // despite the text after it, records 5 to 8 are the paths, and both line endings are accepted.
  write_file("names.dat", "Version 7.0 and more\r\n" + std::string(300, 'x') +
                              "\nthird\n  42  rest\ninput data.dat   \n" + long_report +
                              "\nplot.dat\r\ncpt.dat\r\nnot read\n");
  read_run_control_file(*s);
  EXPECT_EQ(s->names.version_string.view(), "Version 7.0 ");
  EXPECT_EQ(s->names.input_file_name.trimmed(), "input data.dat");
  // view() includes the padding up to the full 255 characters, which trimmed() leaves out. The
  // report path fills the field exactly, so it is compared untrimmed.
  EXPECT_EQ(s->names.input_file_name.view().size(), 255u);
  EXPECT_EQ(s->names.output_file_name.view(), long_report);
  EXPECT_EQ(s->names.plot_file_name.trimmed(), "plot.dat");
  EXPECT_EQ(s->names.cpt_file_name.trimmed(), "cpt.dat");
  EXPECT_EQ(console, "");
}

TEST_F(RunControlFile, UnreadableRecordsAreInputErrors) {
  struct row {
    const char* name;
    const char* text;  // nullptr: no names.dat at all
    const char* message_part;
  };
  for (const row r : {
           row{"no file", nullptr, "names.dat"},
           row{"malformed record 4", "v\na\nb\nfour\nin\nout\nplot\ncpt\n", "line 4"},
           row{"empty record 4", "v\na\nb\n\n", "names.dat"},
           row{"seven records", "v\na\nb\n1\nin\nout\nplot\n", "names.dat"},
           row{"three records", "v\na\nb\n", "names.dat"},
       }) {
    SCOPED_TRACE(r.name);
    // Without this, a row with no text would find the file of an earlier row. Removing an absent
    // file is not an error.
    std::filesystem::remove("names.dat");
    if (r.text != nullptr) write_file("names.dat", r.text);
    try {
      read_run_control_file(*s);
      // Records the failure without throwing, so the remaining rows still run.
      ADD_FAILURE() << "no input error";
    } catch (const input_error& e) {
      EXPECT_NE(std::string(e.what()).find(r.message_part), std::string::npos) << e.what();
    }
  }
}

constexpr const char* all_prompts =
    "\r\n\r\n       ENTER A FILE NAME FOR YOUR INPUT FILE.\r\n ENTER >\r\n"
    "\r\n\r\n       ENTER A FILE NAME FOR YOUR OUTPUT FILE.\r\n ENTER >\r\n"
    "\r\n\r\n       ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE.\r\n ENTER >\r\n";

// One bad path among the four discards the usable ones too: all three names come from the console.
// No prompt asks for the CPT path, so it keeps its value from before the call, even where record 8
// is usable. The long path has 256 characters, one more than fits.
TEST_F(RunControlFile, AnUnusablePathAsksForThreeNamesOnTheConsole) {
  struct row {
    const char* name;
    std::string paths;         // records 5 to 8
    const char* cpt_expected;  // the CPT path afterwards
  };
  const std::string too_long = std::string(256, 'p');
  for (const row& r : {
           row{"blank input path", "   \nout\nplot\ncpt\n", "old.cpt"},
           row{"blank report path", "in\n\nplot\ncpt\n", "old.cpt"},
           row{"blank CPT path", "in\nout\nplot\n \n", "old.cpt"},
           row{"path too long", "in\nout\n" + too_long + "\ncpt\n", "old.cpt"},
           row{"control character", std::string("in\nout\nplot\nc\tpt\n"), "old.cpt"},
       }) {
    SCOPED_TRACE(r.name);
    console.clear();
    s->names.cpt_file_name.assign("old.cpt");
    write_file("names.dat", "v\na\nb\n1\n" + r.paths);
    // The first answer ends in CR LF, and the CR must not become part of the name.
    auto answers = console_answers("typed.in\r\ntyped.out\ntyped.plot\n");
    read_run_control_file(*s, answers.get());
    EXPECT_EQ(console, all_prompts);
    EXPECT_EQ(s->names.input_file_name.trimmed(), "typed.in");
    EXPECT_EQ(s->names.output_file_name.trimmed(), "typed.out");
    EXPECT_EQ(s->names.plot_file_name.trimmed(), "typed.plot");
    EXPECT_EQ(s->names.cpt_file_name.trimmed(), r.cpt_expected);
  }
}

// The blank record 5 starts the prompts, but the stream ends after one answer. The error names the
// output file, the second prompt, and the first answer is already stored.
TEST_F(RunControlFile, NoConsoleAnswerIsAnInputError) {
  write_file("names.dat", "v\na\nb\n1\n\nout\nplot\ncpt\n");
  auto answers = console_answers("only.in\n");
  try {
    read_run_control_file(*s, answers.get());
    ADD_FAILURE() << "no input error";
  } catch (const input_error& e) {
    EXPECT_NE(std::string(e.what()).find("output file"), std::string::npos) << e.what();
  }
  EXPECT_EQ(s->names.input_file_name.trimmed(), "only.in");
}

struct CptDataFile : ::testing::Test {
  std::unique_ptr<engine_state> s = make_fresh_state();
  input_file in;
};

TEST_F(CptDataFile, StoresThePointsAsRead) {
  s->cpt.cpt_depth(4) = 99.0;  // beyond the count: kept
  // The second number of record 1 is the point count, here 3. Points may be separated by a comma,
  // text after the second value is ignored, and the record after point 3 stays unread.
  in.open_text("1 3\n0 20000\n5, 40000\n10 6.0E4 extra\nnot read\n", "cpt.dat", "CPT data file");
  read_cpt_data_file(*s, in);
  EXPECT_EQ(s->cpt.cpt_point_count, 3);
  const double depth[] = {0, 5, 10};
  const double qc[] = {20000, 40000, 60000};
  for (int j = 1; j <= 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(s->cpt.cpt_depth(j), depth[j - 1]);
    EXPECT_EQ(s->cpt.cpt_qc(j), qc[j - 1]);
  }
  EXPECT_EQ(s->cpt.cpt_depth(4), 99.0);
}

// The text ends after record 1, so trying to read even one point would run into the end of the
// file.
TEST_F(CptDataFile, AZeroOrNegativeCountReadsNoPoints) {
  for (const char* text : {"0 0\n", "0 -4\n"}) {
    SCOPED_TRACE(text);
    input_file file;
    file.open_text(text, "cpt.dat", "CPT data file");
    read_cpt_data_file(*s, file);
    EXPECT_LE(s->cpt.cpt_point_count, 0);
  }
}

TEST_F(CptDataFile, BadFilesAreInputErrors) {
  struct row {
    const char* name;
    const char* text;
    const char* message_part;
  };
  // The count 1001 has no points after it, yet the message must quote the count: the limit is
  // tested before the missing points are noticed.
  for (const row r : {
           row{"empty", "", "cpt.dat"},
           row{"count too large", "0 1001\n", "1001"},
           row{"missing point", "0 2\n1 100\n", "cpt.dat"},
           row{"malformed depth", "0 1\nabc 100\n", "line 2"},
       }) {
    SCOPED_TRACE(r.name);
    input_file file;
    file.open_text(r.text, "cpt.dat", "CPT data file");
    try {
      read_cpt_data_file(*s, file);
      ADD_FAILURE() << "no input error";
    } catch (const input_error& e) {
      EXPECT_NE(std::string(e.what()).find(r.message_part), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace korvu
