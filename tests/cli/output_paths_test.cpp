/*
 * Feeds names.dat texts to read_output_paths and checks which origin it reports, and for a usable
 * text also the report and plot paths. Each test walks a table of rows, and read_text turns a
 * row's text into an open stream. Three outcomes are told apart: paths taken from the records,
 * paths left to console prompts, and nothing named at all. The rows share no state, since every
 * call gets its own temporary file.
 */
#include "cli/output_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace korvu::cli {
namespace {

using origin = output_paths::origin;

// The bytes go through fwrite with an explicit size, so CR, tab and control characters arrive
// unchanged. The rewind is needed because the position stands at the end after writing, where the
// reader would find no records. Closing the stream also deletes the temporary file.
output_paths read_text(const std::string& text) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), std::fclose);
  std::fwrite(text.data(), 1, text.size(), f.get());
  std::rewind(f.get());
  return read_output_paths(f.get());
}

// Records 1 to 4, so text appended to it begins at record 5, the input path; 6 is the report, 7
// the plot data file and 8 the CPT path. Its lines end in LF, so the CR and CR LF rows spell out
// all their records.
const std::string head = "V1.0\nnot used\nnot used\n0\n";

TEST(OutputPaths, RecordsSixAndSevenNameTheReportAndThePlotDataFile) {
  struct row {
    const char* name;
    std::string text;
    std::string report;
    std::string plot;
  };
  // The rows name their type because a range-for cannot deduce one from nested braces alone.
  for (const row& r : {
           row{"LF", head + "pile.dat\npile.rpt\npile.plt\npile.cpt\n", "pile.rpt", "pile.plt"},
           row{"CR LF", "V1.0\r\na\r\nb\r\n0\r\npile.dat\r\npile.rpt\r\npile.plt\r\npile.cpt\r\n",
               "pile.rpt", "pile.plt"},
           row{"trailing blanks dropped, leading ones kept",
               head + "pile.dat\n out/pile.rpt   \npile.plt \ncpt\n", " out/pile.rpt", "pile.plt"},
           row{"no LF after record 8", head + "in\nout/r.txt  \r\np.txt\ncpt", "out/r.txt",
               "p.txt"},
           row{"a path of 255 characters and blanks beyond",
               head + "in\n" + std::string(255, 'r') + "     \np\ncpt\n", std::string(255, 'r'),
               "p"},
           row{"records after the eighth are not read", head + "in\nr\np\ncpt\n\x01\n", "r", "p"},
           // As the engine reads names.dat: lines ending with CR alone, a
           // byte-order mark, trailing tabs, a tab inside a path.
           row{"CR", "V1.0\ra\rb\r0\rin\rr.txt\rp.txt\rcpt\r", "r.txt", "p.txt"},
           row{"byte-order mark", "\xEF\xBB\xBF" + head + "in\nr\np\ncpt\n", "r", "p"},
           row{"trailing tabs dropped, inner tab kept", head + "in\t\nout\tput.rpt\t \np\ncpt\n",
               "out\tput.rpt", "p"},
       }) {
    SCOPED_TRACE(r.name);
    const output_paths paths = read_text(r.text);
    EXPECT_EQ(paths.from, origin::names_dat);
    EXPECT_EQ(paths.report, r.report);
    EXPECT_EQ(paths.plot, r.plot);
  }
}

// The engine then asks for the three paths on the console, so names.dat does
// not say where the report goes.
TEST(OutputPaths, AnUnusablePathRecordMeansTheConsolePrompts) {
  struct row {
    const char* name;
    std::string records_5_to_8;
  };
  // All eight records are present here, which separates these rows from incomplete files. The
  // 256-character path is one over the longest accepted above.
  for (const row& r : {
           row{"blank input path", "   \nr\np\ncpt\n"},
           row{"empty report path", "in\n\np\ncpt\n"},
           row{"tabs alone in the plot path", "in\nr\n\t \t\ncpt\n"},
           row{"blank CPT path after good report and plot paths", "in\nr\np\n  \n"},
           row{"report path of 256 characters", "in\n" + std::string(256, 'r') + "\np\ncpt\n"},
           row{"report path longer than a record is read",
               "in\n" + std::string(5000, 'r') + "\np\ncpt\n"},
       }) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(read_text(head + r.records_5_to_8).from, origin::console_prompts);
  }
}

TEST(OutputPaths, AnIncompleteOrMissingNamesDatNamesNothing) {
  struct row {
    const char* name;
    std::string text;
  };
  // Four records from head plus three make seven, one short of the eight needed. The long record
  // holds 2 << 20 = 2097152 characters, and the valid records after it do not rescue the file.
  for (const row& r : {
           row{"empty", ""},
           row{"three records", "V1.0\na\nb\n"},
           row{"seven records", head + "in\nr\np\n"},
           row{"a record 2 of two megabytes",
               "V1.0\n" + std::string(2 << 20, 'x') + "\n" + "b\n0\nin\nr\np\ncpt\n"},
           // The engine refuses these, so it writes neither file.
           row{"a control character in the plot path", head + "in\nr\np\x01q\ncpt\n"},
           row{"record 4 not an integer", "V1.0\na\nb\nfour\nin\nr\np\ncpt\n"},
       }) {
    SCOPED_TRACE(r.name);
    const output_paths paths = read_text(r.text);
    EXPECT_EQ(paths.from, origin::not_named);
    EXPECT_EQ(paths.report, "");
  }
  // The overload taking a path reports a file that cannot be opened like an incomplete one.
  EXPECT_EQ(read_output_paths(std::filesystem::path("/no/such/folder/names.dat")).from,
            origin::not_named);
}

}  // namespace
}  // namespace korvu::cli
