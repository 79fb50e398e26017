/*
 * Checks how the report header is made: a path is split into its parts, the date values are filled
 * from the environment or the clock, and the banner, file names and date are written to the
 * console and the report. The first two steps are tested alone on a run_work, the last one on a
 * whole state. Environment variables are changed through a scope object, which has to exist before
 * the call under test and puts the old value back afterwards. Cases that depend on relative paths
 * work inside a temporary folder.
 */
#include "engine/run/report_header.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/model/input_error.h"
#include "engine/model/state.h"
#include "in_temp_folder.h"

namespace korvu {
namespace {

using testing_support::in_temp_folder;
using testing_support::read_file;

// Sets (or with nullptr unsets) an environment variable for one scope.
class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name_(name) {
    // Copies the old value before the change, because the pointer from getenv may no longer be
    // valid after setenv or unsetenv. If the variable was not set, old_ stays empty.
    if (const char* old = std::getenv(name)) old_ = old;
    // Both branches are followed by tzset, since localtime_r is not required to look at a changed
    // TZ by itself.
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
    ::tzset();
  }
  ~scoped_env() {
    // A variable that did not exist before is removed again and not set to an empty text, which a
    // reader could tell from a missing one.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
    ::tzset();
  }

 private:
  // Holds just the pointer, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The directory keeps its closing slash and the extension its dot, cut to four characters:
// "run.input" gives ".inpu". The path is normalized before the split, so "sub/./deeper/../x.dat"
// lies in "sub/", and a name that starts with its only dot has an empty base.
TEST(SplitPath, CutsTheAbsolutePathAtTheLastSeparatorAndDot) {
  in_temp_folder folder;
  const std::string here = folder.path().lexically_normal().string() + "/";
  struct row {
    const char* path;
    std::string directory;
    const char* base;
    const char* extension;
  };
  for (const row& r : {
           row{"data.inp", here, "data", ".inp"},
           row{"data.inp      ", here, "data", ".inp"},
           row{"report", here, "report", ""},
           row{"run.input", here, "run", ".inpu"},
           row{"archive.tar.gz", here, "archive.tar", ".gz"},
           row{"sub/./deeper/../x.dat", here + "sub/", "x", ".dat"},
           row{"/abs/path/file.txt", "/abs/path/", "file", ".txt"},
           row{".hidden", here, "", ".hidd"},
       }) {
    SCOPED_TRACE(r.path);
    run_work w{};
    split_path(w, r.path);
    // The drive part is expected as three blanks for every path here.
    EXPECT_EQ(w.path_drive.view(), "   ");
    EXPECT_EQ(w.path_directory.trimmed(), r.directory);
    EXPECT_EQ(w.path_base_name.trimmed(), r.base);
    EXPECT_EQ(w.path_extension.trimmed(), r.extension);
  }
}

// The limit lies between 259 and 260 characters: a slash with 259 letters gives blank parts, one
// letter less is still split.
TEST(SplitPath, APathThatCannotBeMadeAbsoluteGivesBlankParts) {
  for (const std::string& path :
       {std::string(""), std::string("   "), "/" + std::string(259, 'a')}) {
    SCOPED_TRACE(path.size());
    run_work w{};
    // Fills the parts first, so that the blanks checked below must come from the second call and
    // not from the fresh run_work.
    split_path(w, "/earlier/value.txt");
    split_path(w, path);
    EXPECT_EQ(w.path_directory.trimmed(), "");
    EXPECT_EQ(w.path_base_name.trimmed(), "");
    EXPECT_EQ(w.path_extension.trimmed(), "");
  }
  run_work w{};
  split_path(w, "/" + std::string(258, 'a'));  // 259 characters: still shown
  // The name has 258 letters, of which the base name keeps 256.
  EXPECT_EQ(w.path_base_name.trimmed().size(), 256u);
}

// EST5 is five hours behind UTC, hence the offset of -300 minutes and the hour 4 instead of 9. The
// last row starts at midnight of January 1 in UTC, so the zone moves day, month and year back as
// well. Without TZ the values are in UTC.
TEST(DateValues, ComeFromSourceDateEpochInUtcOrTheZoneTzNames) {
  struct row {
    const char* epoch;
    const char* zone;  // nullptr: TZ unset
    int year, month, day, hour, minute, second, offset;
  };
  for (const row& r : {
           row{"1614935223", nullptr, 2021, 3, 5, 9, 7, 3, 0},
           row{"1614935223", "UTC", 2021, 3, 5, 9, 7, 3, 0},
           row{"1614935223", "EST5", 2021, 3, 5, 4, 7, 3, -300},
           row{"1609459200", nullptr, 2021, 1, 1, 0, 0, 0, 0},
           row{"1609459200", "EST5", 2020, 12, 31, 19, 0, 0, -300},
       }) {
    SCOPED_TRACE(std::string(r.epoch) + " " + (r.zone ? r.zone : "(unset)"));
    scoped_env epoch("SOURCE_DATE_EPOCH", r.epoch);
    scoped_env zone("TZ", r.zone);
    run_work w{};
    read_date_values(w);
    EXPECT_EQ(w.date_values(1), r.year);
    EXPECT_EQ(w.date_values(2), r.month);
    EXPECT_EQ(w.date_values(3), r.day);
    // The offset in minutes sits between the day and the hour, so the time of day starts at the
    // fifth value.
    EXPECT_EQ(w.date_values(4), r.offset);
    EXPECT_EQ(w.date_values(5), r.hour);
    EXPECT_EQ(w.date_values(6), r.minute);
    EXPECT_EQ(w.date_values(7), r.second);
    EXPECT_EQ(w.date_values(8), 0);
  }
}

// A value that is no number or is negative is treated like a missing one. The exact time cannot be
// known in advance, so the year is compared with the clock and the month just with its range.
TEST(DateValues, WithoutSourceDateEpochComeFromTheClock) {
  for (const char* epoch : {static_cast<const char*>(nullptr), "not a number", "-5"}) {
    SCOPED_TRACE(epoch ? epoch : "(unset)");
    scoped_env unset("SOURCE_DATE_EPOCH", epoch);
    run_work w{};
    const std::time_t now = std::time(nullptr);
    read_date_values(w);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(w.date_values(1), local.tm_year + 1900);
    EXPECT_GE(w.date_values(2), 1);
    EXPECT_LE(w.date_values(2), 12);
  }
}

// The whole header, for a 5-character version text and a date of December
// at midnight.
TEST(ReportHeader, WritesTheBannerFileNamesAndDateBlock) {
  in_temp_folder folder;
  scoped_env epoch("SOURCE_DATE_EPOCH", "1608854400");  // 2020-12-25 00:00:00 UTC
  scoped_env zone("TZ", nullptr);
  auto s = make_fresh_state();
  std::string console;
  // The console text goes to a string, while the report is written to a real file in this test.
  s->files.console.capture = &console;
  s->names.version_string.assign("V 2.1");
  s->names.input_file_name.assign("pile.in");
  s->names.output_file_name.assign("out/report.txt");
  s->names.plot_file_name.assign("plot");
  // The folder must exist before the header is written: a report path in a missing folder is an
  // input error.
  std::filesystem::create_directory("out");

  write_report_header(*s);
  // The file has to be closed before it is read back, so that all buffered text has reached it.
  close_stream(s->files.report);

  const std::string banner =
      "     =========================================================================\r\n"
      "\r\n"
      "                      KORVU for Windows, Version V 2.1       \r\n"
      "\r\n"
      "                       A Program for Analyzing the Axial Capacity \r\n"
      "                       and Short-term Settlement of Driven Piles \r\n"
      "                                 under Axial Loading. \r\n"
      "\r\n"
      "     =========================================================================\r\n"
      "\r\n"
      "\r\n";
  EXPECT_EQ(console, banner);
  const std::string here = folder.path().lexically_normal().string();
  // The path line shows the folder of the input file and not "out/", and the output file is listed
  // by its name without the folder. Comparing the whole file also shows that nothing follows the
  // date.
  EXPECT_EQ(read_file("out/report.txt"),
            banner + "     Path to file locations      : " + here +
                "/\r\n"
                "     Name of input data file     : pile.in\r\n"
                "     Name of output file         : report.txt\r\n"
                "     Name of plot output file    : plot\r\n"
                "\r\n"
                "     -------------------------------------------------------------------------\r\n"
                "                          Time and Date of Analysis\r\n"
                "     -------------------------------------------------------------------------\r\n"
                "\r\n"
                "               Date:  December 25, 2020     Time:  00:00:00\r\n");
}

TEST(ReportHeader, EachMonthHasItsName) {
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  // With TZ unset the values are in UTC, so the 13:04:59 passed to timegm below comes back
  // unchanged.
  scoped_env zone("TZ", nullptr);
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    std::tm t{};
    // A tm counts years from 1900 and months from 0, so month 1 is stored as 0.
    t.tm_year = 2021 - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = 9;
    t.tm_hour = 13;
    t.tm_min = 4;
    t.tm_sec = 59;
    const std::string epoch = std::to_string(static_cast<long long>(timegm(&t)));
    scoped_env source("SOURCE_DATE_EPOCH", epoch.c_str());
    auto s = make_fresh_state();
    std::string console, report;
    s->files.console.capture = &console;
    // With the report captured in a string, this test needs neither an output file name nor a
    // folder.
    s->files.report.capture = &report;
    write_report_header(*s);
    const std::string line =
        std::string(15, ' ') + "Date:  " + names[month - 1] + " 09, 2021     Time:  13:04:59\r\n";
    // Keeps the subtraction below from wrapping around when the report is shorter than the
    // expected line.
    ASSERT_GE(report.size(), line.size());
    EXPECT_EQ(report.substr(report.size() - line.size()), line);
  }
}

TEST(ReportHeader, AReportFileThatCannotBeOpenedIsAnInputError) {
  in_temp_folder folder;
  auto s = make_fresh_state();
  std::string console;
  s->files.console.capture = &console;
  // The first path names a folder that does not exist, the second is empty. Both must end in the
  // same kind of error.
  for (const char* path : {"missing/folder/report.txt", ""}) {
    SCOPED_TRACE(path);
    s->names.output_file_name.assign(path);
    try {
      write_report_header(*s);
      // Reached only when the header was written without an exception, which would otherwise let
      // the test pass.
      ADD_FAILURE() << "no input error";
    } catch (const input_error& e) {
      EXPECT_NE(std::string(e.what()).find("report file"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace korvu
