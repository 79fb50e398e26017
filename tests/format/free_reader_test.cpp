/*
 * Checks how input_file turns free-form text into ints, doubles and fixed-length strings, and how
 * it words the errors for bad input. Most tests open a reader on a text in memory; the last two go
 * through real files in a scratch folder. Reads on one reader follow on from each other: each
 * read_list or read_text call starts at the line after the last one used, so the order of the
 * calls in a test matters. Expected failures pass through input_error_of, which turns the
 * exception into a string that is mostly compared whole, with file, line and rejected text.
 */
#include "engine/format/free_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/scratch_folder.h"

namespace korvu {
namespace {

// The message of the input error that `read` throws, or "" when none.
template <class F>
std::string input_error_of(F read) {
  // Only input_error is caught. Another exception type escapes and fails the test, so a wrong kind
  // of error cannot pass as a wrong message.
  try {
    read();
  } catch (const input_error& e) {
    return e.what();
  }
  return "";
}

TEST(FreeReader, GroupsRunOverLinesAndSkipTheRestOfTheirLastLine) {
  input_file in;
  in.open_text("1 2.5\n  3 4 ignored text\n5,6\n\n\t7\t,\n8\n", "data.inp", "input data file");
  int a = 0, c = 0, e = 0, g = 0;
  double b = 0, f = 0, h = 0;
  in.read_list({&a, &b, &c});  // over two lines; 4 and the text are skipped
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(in.line(), 2);
  in.read_list({&e, &f});  // starts on the third line
  EXPECT_EQ(e, 5);
  EXPECT_EQ(f, 6.0);
  in.read_list({&g, &h});  // an empty line and a trailing comma are passed over
  EXPECT_EQ(g, 7);
  EXPECT_EQ(h, 8.0);
  EXPECT_EQ(in.line(), 6);
}

TEST(FreeReader, AcceptsEveryNumberForm) {
  struct real_case {
    const char* text;
    double expected;
  };
  // D and d mark an exponent just as E does. A value too small for a double becomes 0 without an
  // error: 0.0001e-320 is 1e-324, less than half the smallest double, while 1e-310 still fits and
  // is kept.
  const std::vector<real_case> reals = {
      {"5", 5.0},
      {"5.", 5.0},
      {"0.5", 0.5},
      {".5", 0.5},
      {"5E3", 5000.0},
      {"5.0E-3", 0.005},
      {"-2.5", -2.5},
      {"+2.5", 2.5},
      {"-.5", -0.5},
      {"+.5e+1", 5.0},
      {"1.0D3", 1000.0},
      {"1.0d-3", 0.001},
      {"2.5e2", 250.0},
      {"5.e3", 5000.0},
      {"0.1", 0.1},
      {"-0", -0.0},
      {"1e-400", 0.0},
      {"0.0001e-320", 0.0},
      {"1e-310", 1e-310},
      {"00012", 12.0},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
  };
  for (const real_case& c : reals) {
    SCOPED_TRACE(c.text);
    input_file in;
    in.open_text(std::string(c.text) + "\n", "data.inp", "input data file");
    // The start value is none of the expected ones, so a read that stores nothing fails the test.
    double x = -99.0;
    in.read_list({&x});
    EXPECT_EQ(x, c.expected);
    // -0.0 and 0.0 compare equal, so the sign of the "-0" row needs its own check.
    EXPECT_EQ(std::signbit(x), std::signbit(c.expected));
  }

  struct integer_case {
    const char* text;
    int expected;
  };
  // The last two rows are the limits of int. The lowest is written as a subtraction because
  // 2147483648 alone does not fit an int.
  const std::vector<integer_case> integers = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const integer_case& c : integers) {
    SCOPED_TRACE(c.text);
    input_file in;
    in.open_text(c.text, "data.inp", "input data file");  // a last line without LF
    int n = -99;
    in.read_list({&n});
    EXPECT_EQ(n, c.expected);
  }
}

TEST(FreeReader, BadValuesAreInputErrorsNamingFileLineAndText) {
  struct bad_case {
    const char* text;
    bool integer;
    const char* message;
  };
  // The integer flag picks the type of the target, and with it the rule: "5." and "5E3" are good
  // reals but bad integers. A comma before the first value counts as an empty value, and the
  // control character in the last row is shown as '?'.
  const std::vector<bad_case> cases = {
      {"abc", false, "input data file data.inp, line 2: 'abc' is not a number"},
      {"nan", false, "input data file data.inp, line 2: 'nan' is not a number"},
      {"inf", false, "input data file data.inp, line 2: 'inf' is not a number"},
      {"-Infinity", false, "input data file data.inp, line 2: '-Infinity' is not a number"},
      {"0x10", false, "input data file data.inp, line 2: '0x10' is not a number"},
      {"1.0E", false, "input data file data.inp, line 2: '1.0E' is not a number"},
      {"1.0+3", false, "input data file data.inp, line 2: '1.0+3' is not a number"},
      {"1.2.3", false, "input data file data.inp, line 2: '1.2.3' is not a number"},
      {".", false, "input data file data.inp, line 2: '.' is not a number"},
      {"-", false, "input data file data.inp, line 2: '-' is not a number"},
      {"3*1.0", false, "input data file data.inp, line 2: '3*1.0' is not a number"},
      {"1.0/", false, "input data file data.inp, line 2: '1.0/' is not a number"},
      {"1e999", false, "input data file data.inp, line 2: '1e999' is too large a number"},
      {"5.5", true, "input data file data.inp, line 2: '5.5' is not an integer"},
      {"5.", true, "input data file data.inp, line 2: '5.' is not an integer"},
      {"5E3", true, "input data file data.inp, line 2: '5E3' is not an integer"},
      {"x1", true, "input data file data.inp, line 2: 'x1' is not an integer"},
      {"2147483648", true,
       "input data file data.inp, line 2: '2147483648' is too large for an integer"},
      {"1,,2", true,
       "input data file data.inp, line 2: an empty value between two commas is not accepted"},
      {", 1", true,
       "input data file data.inp, line 2: an empty value between two commas is not accepted"},
      {"1\x01", true, "input data file data.inp, line 2: '1?' is not an integer"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.text);
    input_file in;
    in.open_text(std::string("7\n") + c.text + " 9\n", "data.inp", "input data file");
    int first = 0;
    in.read_list({&first});
    int n = -1;
    double x = -1.0;
    const std::string message = input_error_of([&] {
      if (c.integer) {
        in.read_list({&n, &n});
      } else {
        in.read_list({&x, &x});
      }
    });
    EXPECT_EQ(message, c.message);
  }

  // A rejected text leaves its variable as it was.
  input_file in;
  in.open_text("5.5 x\n", "data.inp", "input data file");
  int n = -1;
  EXPECT_NE(input_error_of([&] { in.read_list({&n}); }), "");
  EXPECT_EQ(n, -1);

  // A long text is cut in the message.
  in.open_text(std::string(60, '9') + "x\n", "data.inp", "input data file");
  double x = 0;
  EXPECT_EQ(input_error_of([&] { in.read_list({&x}); }),
            "input data file data.inp, line 1: '" + std::string(40, '9') + "...' is not a number");
}

TEST(FreeReader, EndOfFileInsideAGroupOrTextIsAnInputError) {
  int a = 0, b = 0;
  input_file in;
  in.open_text("1\r\n2\r\n", "data.inp", "input data file");
  in.read_list({&a});
  EXPECT_EQ(
      input_error_of([&] {
        // The file has one value left for a group of two, so the message speaks of another value
        // of the group. With nothing read yet, as in the next check, it asks for a value.
        in.read_list({&a, &b});
      }),
      "input data file data.inp ends after line 2 where another value of the group is expected");
  // Values are stored as they are read, so a group that fails halfway has already changed its
  // first variables.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(input_error_of([&] { in.read_list({&a}); }),
            "input data file data.inp ends after line 2 where a value is expected");
  EXPECT_EQ(input_error_of([&] { in.read_text(72); }),
            "input data file data.inp ends after line 2 where a line of text is expected");

  input_file empty;
  // With no line at all there is no line number to give, so the message has its own wording.
  empty.open_text("", "cpt.dat", "CPT data file");
  EXPECT_EQ(input_error_of([&] {
              empty.read_list({&a, &b});
            }),
            "CPT data file cpt.dat is empty where a value is expected");
}

TEST(FreeReader, ReadTextTakesTheFirstColumnsOfOneRecord) {
  input_file in;
  const std::string long_line(100, 'x');
  in.open_text("KORVU 2.1\r\n" + long_line + "\n  padded  \n\n", "names.dat", "run-control file");
  EXPECT_EQ(in.read_text(12), "KORVU 2.1   ");  // the CR is not part of the record
  // The 28 columns beyond 72 are dropped, not left for the next call, which gets the following
  // line.
  EXPECT_EQ(in.read_text(72), std::string(72, 'x'));
  EXPECT_EQ(in.read_text(255), "  padded  " + std::string(245, ' '));
  // An empty line is a record of blanks here, whereas read_list passes over it.
  EXPECT_EQ(in.read_text(3), "   ");
  EXPECT_EQ(in.line(), 4);
}

using FreeReaderFile = testing_support::scratch_folder;

TEST_F(FreeReaderFile, ReadsAFileOpenedByAPathWithTrailingBlanks) {
  // The last line has no line end, yet its value must be read and the line counted as the third.
  const std::string path = write_file("data.inp", "TITLE\r\n1, 2.5\r\n3");
  input_file in;
  in.open(path + "    ", "input data file");
  EXPECT_TRUE(in.is_open());
  EXPECT_EQ(in.name(), path);
  EXPECT_EQ(in.read_text(8), "TITLE   ");
  int a = 0, c = 0;
  double b = 0;
  in.read_list({&a, &b, &c});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(input_error_of([&] { in.read_list({&a}); }),
            "input data file " + path + " ends after line 3 where a value is expected");
  in.close();
  EXPECT_FALSE(in.is_open());
}

TEST_F(FreeReaderFile, AMissingFileOrADirectoryIsAnInputError) {
  const std::string missing = (dir_ / "x.inp").string();
  input_file in;
  EXPECT_EQ(input_error_of([&] { in.open(missing + "  ", "input data file"); }),
            "cannot open the input data file '" + missing + "'");
  EXPECT_FALSE(in.is_open());

  int n = 0;
  // The open and the read share one call because a folder may open without error on some platforms
  // and fail at the first read. Either error will do if it names the folder and the kind of file.
  const std::string message = input_error_of([&] {
    in.open(dir_.string(), "CPT data file");
    in.read_list({&n});
  });
  EXPECT_NE(message.find(dir_.string()), std::string::npos) << message;
  EXPECT_NE(message.find("CPT data file"), std::string::npos) << message;
}

}  // namespace
}  // namespace korvu
