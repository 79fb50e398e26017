#include "engine/format/free_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/repeatable_numbers.h"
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
      {"-10000e-330", -0.0},
      {"1e-310", 1e-310},
      {"00012", 12.0},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
  };
  for (const real_case& c : reals) {
    SCOPED_TRACE(c.text);
    input_file in;
    in.open_text(std::string(c.text) + "\n", "data.inp", "input data file");
    double x = -99.0;
    in.read_list({&x});
    EXPECT_EQ(x, c.expected);
    EXPECT_EQ(std::signbit(x), std::signbit(c.expected));
  }

  struct integer_case {
    const char* text;
    int expected;
  };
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

// Numbers whose digits and power of ten a double holds exactly are built
// from one product or quotient, all others by std::from_chars: both give the
// double nearest to the text. Texts around the edges of the first way
// (digits just below and above 2^53, powers of ten of 22 and 23 either way,
// many trailing zeros) and random ones read as std::from_chars reads them.
TEST(FreeReader, ANumberIsTheDoubleNearestToItsText) {
  std::vector<std::string> texts = {"9007199254740991",
                                    "9007199254740992",
                                    "9007199254740993",
                                    "900719925474099.3",
                                    "1e22",
                                    "1e23",
                                    "1e-22",
                                    "1e-23",
                                    "123456789012345e7",
                                    "123456789012345e8",
                                    "4.9406564584124654e-324",
                                    "2.5000000000000000000000",
                                    "0.30000000000000004",
                                    "8.5e-15"};
  testing_support::repeatable_numbers numbers(2718281828459045u);
  for (int i = 0; i < 4000; ++i) {
    // Built by appending (GCC 12 at -O3 warns falsely on an insert here).
    std::string text = numbers.next() % 2 == 0 ? "-" : "";
    const auto digits = 1 + numbers.next() % 20;
    const auto point = numbers.next() % (digits + 1);
    for (std::uint64_t k = 0; k <= digits; ++k) {
      if (k == point) text += '.';
      if (k < digits) text += static_cast<char>('0' + numbers.next() % 10);
    }
    text += 'e';
    text += std::to_string(static_cast<int>(numbers.next() % 61) - 30);
    texts.push_back(text);
  }
  std::string file;
  for (const std::string& t : texts) file += t + "\n";
  input_file in;
  in.open_text(file, "data.inp", "input data file");
  for (const std::string& t : texts) {
    double expected = 0;
    std::from_chars(t.data(), t.data() + t.size(), expected);
    double x = 0;
    in.read_list({&x});
    ASSERT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(expected)) << t;
  }
}

TEST(FreeReader, BadValuesAreInputErrorsNamingFileLineAndText) {
  struct bad_case {
    const char* text;
    bool integer;
    const char* message;
  };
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
      {"-0.0002e313", false,
       "input data file data.inp, line 2: '-0.0002e313' is too large a number"},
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
  EXPECT_EQ(in.read_text(72), std::string(72, 'x'));
  EXPECT_EQ(in.read_text(255), "  padded  " + std::string(245, ' '));
  EXPECT_EQ(in.read_text(3), "   ");
  EXPECT_EQ(in.line(), 4);

  // Unfilled: a shorter record as it stands, a longer one cut.
  in.open_text("ab\n" + long_line + "\n", "names.dat", "run-control file");
  EXPECT_EQ(in.read_text_unfilled(4096), "ab");
  EXPECT_EQ(in.read_text_unfilled(72), std::string(72, 'x'));
}

// LF, CR LF and a CR alone each end a line, in any mixture; a byte-order
// mark is skipped at the start of the file and nowhere else.
TEST(FreeReader, LinesEndAtLfCrLfOrCrAndAByteOrderMarkIsSkipped) {
  struct row {
    const char* name;
    std::string text;
    std::vector<std::string> records;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const row rows[] = {
      {"LF", "a\nb\n\nc\n", {"a", "b", "", "c"}},
      {"CR LF", "a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
      {"CR", "a\rb\r\rc\r", {"a", "b", "", "c"}},
      {"mixed", "a\rb\nc\r\n\n\rd", {"a", "b", "c", "", "", "d"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"mark", bom + "a\nb", {"a", "b"}},
      {"mark alone on line 1", bom + "\r\nb", {"", "b"}},
      {"mark on line 2", "a\n" + bom + "b", {"a", bom + "b"}},
      {"mark twice", bom + bom + "a", {bom + "a"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    input_file in;
    in.open_text(r.text, "data.inp", "input data file");
    for (const std::string& expected : r.records) {
      const std::string record = in.read_text(8);
      EXPECT_EQ(record.substr(0, record.find_last_not_of(' ') + 1), expected);
    }
    EXPECT_EQ(in.line(), static_cast<int>(r.records.size()));
    EXPECT_EQ(input_error_of([&] { in.read_text(8); }),
              "input data file data.inp ends after line " + std::to_string(r.records.size()) +
                  " where a line of text is expected");
  }

  // Free-format groups see the same lines.
  input_file in;
  in.open_text(bom + "1 2\r3\r\n4\r", "cpt.dat", "CPT data file");
  int a = 0, b = 0, c = 0;
  in.read_list({&a});
  in.read_list({&b, &c});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 4);
  EXPECT_EQ(in.line(), 3);
}

// A text record is copied into the report or used as a path: a control
// character other than tab in it is an input error naming its line and
// column. Bytes of other scripts (UTF-8, Latin-1) are text.
TEST(FreeReader, ATextRecordHoldsNoControlCharacterButTab) {
  using namespace std::string_literals;
  struct row {
    std::string record;
    const char* message;  // "" when accepted
  };
  const row rows[] = {
      {"STEEL\tPILE", ""},
      {"PF\xC3\x84HLE \xE9", ""},
      {"STEEL\0PILE"s,
       "input data file data.inp, line 2: the text holds the control character "
       "0x00 in column 6; a line of text may hold no control character but tab"},
      {"\x01", "the control character 0x01 in column 1;"},
      {"A\x1f", "the control character 0x1F in column 2;"},
      {"A\x7f", "the control character 0x7F in column 2;"},
      {std::string(80, 'x') + "\x0c", "the control character 0x0C in column 81;"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.record);
    input_file in;
    in.open_text("first\n" + r.record + "\nthird\n", "data.inp", "input data file");
    in.read_text(72);
    const std::string message = input_error_of([&] { in.read_text(72); });
    if (*r.message == '\0') {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find(r.message), std::string::npos) << message;
    }
  }
}

// A record up to the limit is read; one byte more is an input error of its
// line, found before the record grows any further.
TEST(FreeReader, ARecordLongerThanTheLimitIsAnInputError) {
  const std::string longest(max_record_length, '7');
  input_file in;
  in.open_text("1\n" + longest + "\n" + longest + "8\n", "data.inp", "input data file");
  int n = 0;
  in.read_list({&n});
  EXPECT_EQ(in.read_text(3), "777");
  EXPECT_EQ(input_error_of([&] { in.read_list({&n}); }),
            "input data file data.inp, line 3: the line is longer than 1048576 characters, "
            "which no record of the file can be");
}

using FreeReaderFile = testing_support::scratch_folder;

TEST_F(FreeReaderFile, ReadsAFileOpenedByAPathWithTrailingBlanks) {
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

  in.open(path + " \t", "input data file");
  EXPECT_EQ(in.name(), path);
}

// A file is read in blocks of 64 KiB: records, values and a CR LF split
// between two blocks read as in one piece.
TEST_F(FreeReaderFile, RecordsAcrossTheBlocksOfAFileReadWhole) {
  std::string text = "1";
  text.append(65534, ' ');  // its CR ends the first block
  text += "\r\n2.5 3\r\n";
  text += std::string(70000, ' ') + "4 5.25E1\r";  // a record over the second block's end
  text += "6\n";
  text += std::string(3 * 65536 - text.size() - 2, ' ') + "7,";  // a value ending the third block
  text += "8";
  const std::string path = write_file("data.inp", text);
  input_file in;
  in.open(path, "input data file");
  int a = 0, c = 0, d = 0, f = 0, g = 0, h = 0;
  double b = 0, e = 0;
  in.read_list({&a});
  in.read_list({&b, &c});
  in.read_list({&d, &e});
  in.read_list({&f});
  in.read_list({&g, &h});
  EXPECT_EQ(std::vector<double>({1, 2.5, 3, 4, 52.5, 6, 7, 8}),
            std::vector<double>(
                {double(a), b, double(c), double(d), e, double(f), double(g), double(h)}));
  EXPECT_EQ(in.line(), 5);
  EXPECT_EQ(input_error_of([&] { in.read_list({&a}); }),
            "input data file " + path + " ends after line 5 where a value is expected");
}

// A device without line ends gives one over-long record: the read ends at
// the limit instead of taking memory without bound.
TEST_F(FreeReaderFile, ADeviceWithoutLineEndsEndsAtTheRecordLimit) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  input_file in;
  in.open("/dev/zero", "input data file");
  EXPECT_EQ(input_error_of([&] { in.read_text(72); }),
            "input data file /dev/zero, line 1: the line is longer than 1048576 characters, "
            "which no record of the file can be");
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
