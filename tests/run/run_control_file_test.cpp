/*
 * Checks how a run gets its file paths and how the CPT table is read, by feeding small texts to
 * the readers and comparing the engine state they fill. The tests of the first fixture write
 * names.dat into a temporary folder, call read_run_control_file and look at the stored names, the
 * captured console text and the text of any input_error. Where a path is unusable, a second stream
 * supplies the typed answers. The path origins that the read returns can then go to
 * check_distinct_files, which uses them to say where each clashing path came from. The tests of
 * the second fixture need no files, because the table text is opened from memory.
 */
#include "engine/run/run_control_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
  FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // Writing leaves the position at the end of the file, so without the rewind the reader would
  // meet end of file at the first prompt.
  std::rewind(f);
  // The caller owns the stream and passes on only the raw pointer, so the returned object must
  // stay alive until the read is over. Closing it also deletes the temporary file.
  return {f, std::fclose};
}

// GoogleTest builds a new fixture for each test, so no names or console text carry over between
// tests. Within one test the rows of a loop do share the state and the console string. File names
// are relative and resolve inside the temporary folder.
struct RunControlFile : ::testing::Test {
  in_temp_folder folder;
  std::unique_ptr<engine_state> s = make_fresh_state();
  std::string console;
  void SetUp() override { s->files.console.capture = &console; }
};

TEST_F(RunControlFile, ReadsTheVersionAndTheFourPaths) {
  // 255 characters fill the path field exactly, which is why this path can be compared through
  // view() while the shorter ones need trimmed().
  const std::string long_report(255, 'r');
  // Records 2 and 3 are passed over whatever their length, record 4 may carry text after its
  // number, and a ninth record is ignored. LF and CRLF line ends are mixed on purpose.
  write_file("names.dat", "Version 7.0 and more\r\n" + std::string(300, 'x') +
                              "\nthird\n  42  rest\ninput data.dat   \n" + long_report +
                              "\nplot.dat\r\ncpt.dat\r\nnot read\n");
  read_run_control_file(*s);
  // The version keeps its first 12 characters, so the blank after "7.0" is still part of it.
  EXPECT_EQ(s->names.version_string.view(), "Version 7.0 ");
  EXPECT_EQ(s->names.input_file_name.trimmed(), "input data.dat");
  EXPECT_EQ(s->names.input_file_name.view().size(), 255u);
  EXPECT_EQ(s->names.output_file_name.view(), long_report);
  EXPECT_EQ(s->names.plot_file_name.trimmed(), "plot.dat");
  EXPECT_EQ(s->names.cpt_file_name.trimmed(), "cpt.dat");
  EXPECT_EQ(console, "");
}

// A record that is missing altogether stops the run, unlike a path record that is present but
// blank, which leads to the console prompts. With seven records the file ends before the CPT path,
// and that is already an error.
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
    // Each row starts without the file of the row before, so the row with no text cannot pick up
    // an old one. Removing a file that does not exist is no error here.
    std::filesystem::remove("names.dat");
    if (r.text != nullptr) write_file("names.dat", r.text);
    try {
      read_run_control_file(*s);
      // Reached only if the read returns normally. It records a failure without leaving the test,
      // so the remaining rows still run.
      ADD_FAILURE() << "no input error";
    } catch (const input_error& e) {
      EXPECT_NE(std::string(e.what()).find(r.message_part), std::string::npos) << e.what();
    }
  }
}

// There are three prompts for four paths: the CPT path is not asked for.
constexpr const char* all_prompts =
    "\r\n\r\n       ENTER A FILE NAME FOR YOUR INPUT FILE.\r\n ENTER >\r\n"
    "\r\n\r\n       ENTER A FILE NAME FOR YOUR OUTPUT FILE.\r\n ENTER >\r\n"
    "\r\n\r\n       ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE.\r\n ENTER >\r\n";

// The paths of the file are taken together or not at all. In the row with the blank report path,
// records 5, 7 and 8 are usable, yet all three names come from the console and the CPT path "cpt"
// of the file is not stored.
TEST_F(RunControlFile, AnUnusablePathAsksForThreeNamesOnTheConsole) {
  struct row {
    const char* name;
    std::string paths;         // records 5 to 8
    const char* cpt_expected;  // the CPT path afterwards
  };
  // One character more than the longest path that fits.
  const std::string too_long = std::string(256, 'p');
  for (const row& r : {
           row{"blank input path", "   \nout\nplot\ncpt\n", "old.cpt"},
           row{"blank report path", "in\n\nplot\ncpt\n", "old.cpt"},
           row{"blank CPT path", "in\nout\nplot\n \n", "old.cpt"},
           row{"path too long", "in\nout\n" + too_long + "\ncpt\n", "old.cpt"},
           row{"tabs alone", "in\nout\nplot\n\t \t\n", "old.cpt"},
       }) {
    SCOPED_TRACE(r.name);
    console.clear();
    // A recognisable earlier value, set again for each row, shows whether the fallback leaves the
    // CPT path alone.
    s->names.cpt_file_name.assign("old.cpt");
    write_file("names.dat", "v\na\nb\n1\n" + r.paths);
    auto answers = console_answers("typed.in\r\ntyped.out\ntyped.plot\n");
    read_run_control_file(*s, answers.get());
    EXPECT_EQ(console, all_prompts);
    EXPECT_EQ(s->names.input_file_name.trimmed(), "typed.in");
    EXPECT_EQ(s->names.output_file_name.trimmed(), "typed.out");
    EXPECT_EQ(s->names.plot_file_name.trimmed(), "typed.plot");
    EXPECT_EQ(s->names.cpt_file_name.trimmed(), r.cpt_expected);
  }
}

TEST_F(RunControlFile, PathsLoseTheirTrailingBlanksAndTabsAndKeepInnerTabs) {
  // One text mixes a UTF-8 byte order mark, lone CR, CRLF and LF, and its last record has no line
  // end. The mark must not become part of the version, and each kind of line end must close
  // exactly one record, or the paths would shift by a line.
  write_file("names.dat",
             "\xEF\xBB\xBFv 1\rnot used\r\nnot used\r1\rin.dat\t\t \nout put\t.rpt \r"
             "plot.plt \t\ncpt.dat");
  read_run_control_file(*s);
  EXPECT_EQ(s->names.version_string.trimmed(), "v 1");
  EXPECT_EQ(s->names.input_file_name.trimmed(), "in.dat");
  EXPECT_EQ(s->names.output_file_name.trimmed(), "out put\t.rpt");
  EXPECT_EQ(s->names.plot_file_name.trimmed(), "plot.plt");
  EXPECT_EQ(s->names.cpt_file_name.trimmed(), "cpt.dat");
  EXPECT_EQ(console, "");

  console.clear();
  // The blank record 5 forces the prompts, to show that typed answers are trimmed by the same rule
  // as records: the tab inside "typed\t.out" stays and the one after it goes.
  write_file("names.dat", "v\na\nb\n1\n\nout\nplot\ncpt\n");
  auto answers = console_answers("typed.in \t\r\ntyped\t.out\t\ntyped.plot\n");
  read_run_control_file(*s, answers.get());
  EXPECT_EQ(s->names.input_file_name.trimmed(), "typed.in");
  EXPECT_EQ(s->names.output_file_name.trimmed(), "typed\t.out");
  EXPECT_EQ(s->names.plot_file_name.trimmed(), "typed.plot");
}

// A control character in a record is an error of that line, not a reason to
// ask for the paths on the console: the record is not blank, and the path it
// would give is not the one the front-end meant.
TEST_F(RunControlFile, AControlCharacterInARecordIsAnInputErrorOfItsLine) {
  struct row {
    const char* name;
    // A std::string rather than a C string, because one row holds a NUL character in the middle;
    // its s suffix keeps the text beyond the NUL.
    std::string text;
    const char* message;
  };
  using namespace std::string_literals;
  // Columns count from 1: in "in\x7f" the two letters take columns 1 and 2, so the delete
  // character is reported in column 3.
  for (const row& r : {
           row{"version", "v\x01\na\nb\n1\nin\nout\nplot\ncpt\n",
               "run-control file names.dat, line 1: the text holds the control character 0x01 "
               "in column 2; a line of text may hold no control character but tab"},
           row{"NUL in the CPT path", "v\na\nb\n1\nin\nout\nplot\nc\0pt\n"s,
               "run-control file names.dat, line 8: the text holds the control character 0x00 "
               "in column 2"},
           row{"escape in the report path", "v\na\nb\n1\nin\n\x1b[2Jout\nplot\ncpt\n",
               "run-control file names.dat, line 6: the text holds the control character 0x1B "
               "in column 1"},
           row{"delete after the input path", "v\na\nb\n1\nin\x7f\nout\nplot\ncpt\n",
               "run-control file names.dat, line 5: the text holds the control character 0x7F "
               "in column 3"},
       }) {
    SCOPED_TRACE(r.name);
    console.clear();
    write_file("names.dat", r.text);
    // Usable answers are supplied although none should be read. A wrong fallback to the console
    // would then succeed and show up as a missing error, not as some other input error.
    auto answers = console_answers("typed.in\ntyped.out\ntyped.plot\n");
    try {
      read_run_control_file(*s, answers.get());
      ADD_FAILURE() << "no input error";
    } catch (const input_error& e) {
      // Only the beginning is compared, so a row may leave out the end of the message.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(r.message).size()), r.message);
    }
    EXPECT_EQ(console, "");
  }

  // The same rule holds for typed answers, but the message names the prompt since there is no line
  // number to give. "typed" fills columns 1 to 5, which puts the control character in column 6.
  write_file("names.dat", "v\na\nb\n1\n\nout\nplot\ncpt\n");
  auto answers = console_answers("typed.in\ntyped\x02.out\ntyped.plot\n");
  try {
    read_run_control_file(*s, answers.get());
    ADD_FAILURE() << "no input error";
  } catch (const input_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "the console answer to the prompt for the output file name: the text holds the "
              "control character 0x02 in column 6; a line of text may hold no control character "
              "but tab");
  }
}

TEST_F(RunControlFile, AConsoleAnswerLongerThanAPathIsAnInputError) {
  write_file("names.dat", "v\na\nb\n1\n\nout\nplot\ncpt\n");
  // The answer has 258 characters with its two trailing blanks, and the message reports 256: the
  // length is measured after trimming.
  auto answers = console_answers("typed.in\n" + std::string(256, 'o') + "  \ntyped.plot\n");
  try {
    read_run_control_file(*s, answers.get());
    ADD_FAILURE() << "no input error";
  } catch (const input_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "the console answer to the prompt for the output file name is 256 characters "
              "long; a path may have at most 255");
  }
  // Answers are stored one by one, so the first name stays in the state even though the second one
  // fails.
  EXPECT_EQ(s->names.input_file_name.trimmed(), "typed.in");
}

TEST_F(RunControlFile, NoConsoleAnswerIsAnInputError) {
  write_file("names.dat", "v\na\nb\n1\n\nout\nplot\ncpt\n");
  // The stream ends after the first answer, so it is the prompt for the output file that finds
  // nothing to read.
  auto answers = console_answers("only.in\n");
  try {
    read_run_control_file(*s, answers.get());
    ADD_FAILURE() << "no input error";
  } catch (const input_error& e) {
    EXPECT_NE(std::string(e.what()).find("output file"), std::string::npos) << e.what();
  }
  EXPECT_EQ(s->names.input_file_name.trimmed(), "only.in");
}

// Two paths of the run that name one file, by any spelling, are an input
// error before any output is opened; files that do not exist yet are
// compared by where they would be created.
TEST_F(RunControlFile, TheFiveFilesOfARunMustBeDifferentFiles) {
  namespace fs = std::filesystem;
  for (const char* name : {"names.dat", "pile.dat", "pile.cpt"}) write_file(name, "x\n");
  fs::create_directory("sub");
  fs::create_symlink("pile.cpt", "link.plt");
  // A hard link has a path of its own that resolves to no other name, so comparing resolved paths
  // would not find this clash; the identity of the file itself has to be compared.
  fs::create_hard_link("pile.dat", "hard.rpt");
  const std::string absolute_input = (folder.path() / "pile.dat").string();
  struct row {
    const char* input;
    const char* report;
    const char* plot;
    const char* cpt;
    std::string message;  // "" when the files are distinct
  };
  const std::string tail =
      "; the report, the plot data file, the input data file, the CPT data file and names.dat "
      "must be five different files";
  // The accepted rows mark the limits of the rule: an equal file name in another folder is a
  // different file, and an empty CPT path clashes with nothing. "new.out" and "missing.dat" do not
  // exist, so they can only match by location.
  const row rows[] = {
      {"pile.dat", "pile.rpt", "pile.plt", "pile.cpt", ""},
      {"pile.dat", "pile.rpt", "pile.plt", "", ""},  // refused where it is opened
      {"pile.dat", "sub/pile.dat", "pile.plt", "pile.cpt", ""},
      {"pile.dat", "pile.dat", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 6: the report file 'pile.dat' is the same file as the "
       "input data file 'pile.dat' of line 5" +
           tail},
      {"pile.dat", "./pile.dat", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 6: the report file './pile.dat' is the same file as the "
       "input data file 'pile.dat' of line 5" +
           tail},
      {"pile.dat", "sub/../pile.dat", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 6: the report file 'sub/../pile.dat' is the same file"},
      {absolute_input.c_str(), "pile.rpt", "pile.dat", "pile.cpt",
       "run-control file names.dat, line 7: the plot data file 'pile.dat' is the same file as the "
       "input data file '" +
           absolute_input + "' of line 5"},
      {"pile.dat", "hard.rpt", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 6: the report file 'hard.rpt' is the same file as the "
       "input data file 'pile.dat' of line 5"},
      {"pile.dat", "pile.rpt", "link.plt", "pile.cpt",
       "run-control file names.dat, line 7: the plot data file 'link.plt' is the same file as the "
       "CPT data file 'pile.cpt' of line 8"},
      {"pile.dat", "names.dat", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 6: the report file 'names.dat' is the same file as the "
       "run-control file names.dat" +
           tail},
      {"pile.dat", "new.out", "./new.out", "pile.cpt",
       "run-control file names.dat, line 7: the plot data file './new.out' is the same file as "
       "the report file 'new.out' of line 6"},
      {"pile.cpt", "pile.rpt", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 8: the CPT data file 'pile.cpt' is the same file as the "
       "input data file 'pile.cpt' of line 5"},
      {"missing.dat", "./missing.dat", "pile.plt", "pile.cpt",
       "run-control file names.dat, line 6: the report file './missing.dat' is the same file as "
       "the input data file 'missing.dat' of line 5"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.input) + " " + r.report + " " + r.plot + " " + r.cpt);
    s->names.input_file_name.assign(r.input);
    s->names.output_file_name.assign(r.report);
    s->names.plot_file_name.assign(r.plot);
    s->names.cpt_file_name.assign(r.cpt);
    std::string message;
    try {
      // The four numbers are the lines of names.dat that hold the input, report, plot and CPT
      // paths; the messages quote them.
      check_distinct_files(*s, {5, 6, 7, 8});
    } catch (const input_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message.substr(0, r.message.size()), r.message);
    // For a row without a message the comparison above is between two empty strings and passes
    // regardless, so this line is what catches an unexpected error.
    EXPECT_EQ(message.empty(), r.message.empty()) << message;
  }
  // The check must not create the files it compares.
  EXPECT_FALSE(fs::exists("pile.rpt"));
  EXPECT_FALSE(fs::exists("new.out"));
}

// After the console fallback the paths are named by where they came from.
TEST_F(RunControlFile, TheDistinctFilesMessageNamesConsoleAnswers) {
  write_file("pile.cpt", "0 0\n");
  write_file("names.dat", "v\na\nb\n1\n\nout\nplot\ncpt\n");
  // Stands for the path of an earlier run. The blank record 5 leads to the console, which leaves
  // this path in place, and the typed plot name then clashes with it.
  s->names.cpt_file_name.assign("pile.cpt");
  auto answers = console_answers("pile.dat\npile.rpt\npile.cpt\n");
  const run_path_origins origins = read_run_control_file(*s, answers.get());
  try {
    check_distinct_files(*s, origins);
    ADD_FAILURE() << "no input error";
  } catch (const input_error& e) {
    const std::string expected =
        "the plot data file 'pile.cpt' given at the console is the same file as the CPT data file "
        "'pile.cpt' kept from an earlier run (the console does not ask for it); ";
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
  }
}

struct CptDataFile : ::testing::Test {
  std::unique_ptr<engine_state> s = make_fresh_state();
  input_file in;
};

TEST_F(CptDataFile, StoresThePointsAsRead) {
  s->cpt.cpt_depth(4) = 99.0;  // beyond the count: kept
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
  EXPECT_TRUE(s->cpt.cpt_depths_in_order);
}

// A table out of order after an ordered one must not be halved.
TEST_F(CptDataFile, NotesTheOrderOfEachTableRead) {
  in.open_text("1 2\n0 1\n5 2\n", "cpt.dat", "CPT data file");
  read_cpt_data_file(*s, in);
  EXPECT_TRUE(s->cpt.cpt_depths_in_order);
  input_file next;
  // Depth 4 after depth 5 breaks the order. The flag is already true from the first table, so the
  // second read has to set it anew.
  next.open_text("1 3\n0 1\n5 2\n4 3\n", "cpt.dat", "CPT data file");
  read_cpt_data_file(*s, next);
  EXPECT_FALSE(s->cpt.cpt_depths_in_order);
}

TEST_F(CptDataFile, AZeroOrNegativeCountReadsNoPoints) {
  // No point lines follow the count, so an attempt to read one would fail at the end of the text.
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
  for (const row r : {
           row{"empty", "", "cpt.dat"},
           row{"count too large", "0 1001\n", "1001"},
           row{"missing point", "0 2\n1 100\n", "cpt.dat"},
           row{"malformed depth", "0 1\nabc 100\n", "line 2"},
           row{"negative cone resistance", "0 3\n0 100\n5 0\n10 -1.5\n",
               "CPT data file cpt.dat, line 4: cone resistance -1.5 of CPT point 3 is negative"},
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
