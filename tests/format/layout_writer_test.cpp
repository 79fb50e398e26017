#include "engine/format/layout_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/input_error.h"
#include "format/repeatable_numbers.h"

namespace korvu {
namespace {

// The records `lines`, each ended with CR LF.
std::string records(std::initializer_list<std::string> lines) {
  // An empty string in the list gives a bare CR LF, so records({""}) is one empty record and not
  // an empty text.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// n must not be negative, since the cast would turn it into a huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The data descriptors of the layout take the values in order. The name appears in the failure
// trace.
struct layout_case {
  const char* name;
  const char* layout;
  std::vector<layout_value> values;
  std::string expected;
};

TEST(LayoutWriter, WritesRecordsAsTheLayoutSays) {
  const std::vector<layout_case> cases = {
      {"banner with rules, text value and trailing slashes",
       "(5X, 73('='), /, /, 20X, '  KORVU for Windows, Version ', A12, /, /)",
       {std::string_view("2.1")},
       records({blanks(5) + std::string(73, '='), "",
                blanks(20) + "  KORVU for Windows, Version " + blanks(9) + "2.1", "", ""})},
      {"three leading slashes give three empty records",
       "(/, /, /, 10X, 'TITLE')",
       {},
       records({"", "", "", blanks(10) + "TITLE"})},
      {"a closing slash gives one empty record", "(1X, 'A', /)", {}, records({" A", ""})},
      {"two slashes between texts leave one empty record",
       "('A', /, /, 'B')",
       {},
       records({"A", "", "B"})},
      {"slashes need no commas", "('A'//'B'/)", {}, records({"A", "", "B", ""})},
      {"an empty layout writes one empty record", "()", {}, records({""})},
      {"page mark in column 1",
       "(/, '1', /, 10X, 21('*'))",
       {},
       records({"", "1", blanks(10) + std::string(21, '*')})},
      {"quoted text keeps its blanks; '' is one quote",
       "('  IT''S  ', 'X')",
       {},
       records({"  IT'S  X"})},
      {"TRn moves like nX", "(TR3, 'A', 2X, 'B')", {}, records({"   A  B"})},
      {"positioning at the end adds no blanks", "('A', 5X)", {}, records({"A"})},
      {"repeat count of a data descriptor",
       "(E17.4, 3E16.4)",
       {1.0, -2.5, 0.0, 1.0E-4},
       records({"       0.1000E+01     -0.2500E+01      0.0000E+00      0.1000E-03"})},
      {"repeat count 2E10.3",
       "(2E10.3)",
       {29000000.0, -0.00012345},
       records({" 0.290E+08-0.123E-03"})},
      {"date line with I2.2",
       "(15X, 'Date:  January ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
       {5, 2026, 9, 3, 0},
       records({blanks(15) + "Date:  January 05, 2026     Time:  09:03:00"})},
      {"curve record",
       "(8X, I5, I11, E16.4)",
       {3, 10, 12.5},
       records({blanks(8) + "    3         10      0.1250E+02"})},
      {"A writes the value at its own length, trailing blanks included",
       "(5X, 'Name : ', A, A)",
       {std::string_view("report  "), std::string_view(".out")},
       records({"     Name : report  .out"})},
      {"Aw right-justifies a shorter value and cuts a longer one",
       "(A7, '|', A2)",
       {std::string_view("FT."), std::string_view("abc")},
       records({"    FT.|ab"})},
      {"an overflowing field leaves the others alone",
       "(F8.1, 1X, A3, F8.1)",
       {1000000.0, std::string_view("FT."), 100000.0},
       records({"******** FT.100000.0"})},
      {"stop at the first data descriptor without a value",
       "(10X, 'DEPTH ', F10.2, 1X, A3, /, 'NEXT')",
       {},
       records({blanks(10) + "DEPTH "})},
      {"stop after the last value: positioning before it is not written",
       "(10X, 'DEPTH ', F10.2, 1X, A3, /, 'NEXT')",
       {5.0},
       records({blanks(10) + "DEPTH       5.00"})},
      {"stop in the second record", "('A', I4, /, 'B', I4, 'C')", {7}, records({"A   7", "B"})},
      {"stop inside a repeated group", "(3(I3, ','))", {1, 2}, records({"  1,  2,"})},
      {"nested groups", "(2('<', 2('-'), '>'))", {}, records({"<--><-->"})},
      {"positioning at a group's end carries into its next round",
       "(3('A', 2X), 'B')",
       {},
       records({"A  A  A  B"})},
      {"positioning at the start of a group, every round", "(2(2X, 'B'))", {}, records({"  B  B"})},
      {"a long repeat of a descriptor",
       "(10I2)",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       records({" 1 2 3 4 5 6 7 8 910"})},
      {"stop inside a long repeat", "(12I2, 'END')", {1, 2, 3}, records({" 1 2 3"})},
      {"a repeated group of a text longer than one character",
       "(3('ab'))",
       {},
       records({"ababab"})},
  };
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(format_layout(record_layout::from_text(c.layout), c.values), c.expected);
  }
}

TEST(LayoutWriter, WriteLayoutAndWriteListGoToTheStream) {
  std::string captured;
  output_stream out{};
  out.file = nullptr;
  out.capture = &captured;
  write_layout(out, "(5X, 'VALUE =', F10.2, 1X, A3)", {12.345, std::string_view("FT.")});
  write_list(out, {3, 25, 1, 4});
  write_list(out);
  const std::vector<layout_value> values = {42};
  write_layout(out, "(I4)", values);
  EXPECT_EQ(captured,
            records({"     VALUE =     12.35 FT.",
                     blanks(11) + "3" + blanks(10) + "25" + blanks(11) + "1" + blanks(11) + "4", "",
                     "  42"}));
}

// Layouts of the records that write_record writes in the engine, one with
// quoted text and wide fields, and one of integer fields.
constexpr record_layout row_with_mark{"(11X, F7.2, 6X, F8.1, 6X, F8.1, A1, 3X, F9.1, 3X, F9.2)"};
constexpr record_layout three_reals{"(3X, E10.3, 3X, E10.3, 3X, E10.3)"};
constexpr record_layout text_and_wide_fields{"('X=', F33.3, 1X, A3, E40.5, ' END')"};
constexpr record_layout integers_and_a_real{"(8X, I5, I3.2, 1X, I1.0, E16.4)"};

// A record written by write_record is the record write_layout writes for the
// same layout and values: for ordinary values, for values too wide for their
// fields, negative zero, values outside the usual case of the fields and
// texts longer or shorter than their field.
TEST(LayoutWriter, WriteRecordWritesWhatWriteLayoutWrites) {
  std::string captured;
  output_stream out{};
  out.capture = &captured;
  testing_support::repeatable_numbers numbers(3141592653589793u);
  std::vector<double> values = {0.0,     -0.0,     0.5,    -0.001,  99.995, 123456789.0,
                                1.0E300, 5.0E-324, 1.0E-5, -9.9996, 0.125};
  for (int i = 0; i < 300; ++i) {
    values.push_back(std::ldexp(static_cast<double>(numbers.next() >> 11),
                                static_cast<int>(numbers.next() % 80) - 90));
  }
  const std::string_view marks[] = {"*", " ", "", "long"};
  std::string expected;
  for (std::size_t i = 0; i + 5 < values.size(); ++i) {
    const double a = values[i];
    const double b = -values[i + 1];
    const double c = values[i + 2];
    const double d = values[i + 3];
    const double e = values[i + 4];
    const std::string_view mark = marks[i % 4];
    write_record<row_with_mark>(out, a, b, c, mark, d, e);
    expected += format_layout(row_with_mark, {a, b, c, mark, d, e});
    write_record<three_reals>(out, a, b, c);
    expected += format_layout(three_reals, {a, b, c});
    write_record<text_and_wide_fields>(out, d, mark, e);
    expected += format_layout(text_and_wide_fields, {d, mark, e});
    // Fields formatted ahead, of both kinds, copied where their descriptors stand.
    write_record<row_with_mark>(out, format_field<row_with_mark, 0>(a), b, c, mark,
                                format_field<row_with_mark, 4>(d), e);
    expected += format_layout(row_with_mark, {a, b, c, mark, d, e});
    write_record<three_reals>(out, a, format_field<three_reals, 1>(b), c);
    expected += format_layout(three_reals, {a, b, c});
    // ... right before another field, at the end of the record and wider
    // than the blanks the writers store at once: the bytes a field carries
    // past its width never show.
    write_record<row_with_mark>(out, a, b, format_field<row_with_mark, 2>(c), mark, d, e);
    expected += format_layout(row_with_mark, {a, b, c, mark, d, e});
    write_record<three_reals>(out, a, b, format_field<three_reals, 2>(c));
    expected += format_layout(three_reals, {a, b, c});
    write_record<text_and_wide_fields>(out, format_field<text_and_wide_fields, 0>(d), mark, e);
    expected += format_layout(text_and_wide_fields, {d, mark, e});
    // Integers of every width, negative, too wide, and 0 without digits.
    const int n = static_cast<int>(i * 7919 % 200001) - 100000;
    const int m = static_cast<int>(i % 12) - 2;
    write_record<integers_and_a_real>(out, n, m, m % 3, e);
    expected += format_layout(integers_and_a_real, {n, m, m % 3, e});
  }
  EXPECT_EQ(captured, expected);

  // A real that is not finite: nothing of the record is written.
  captured.clear();
  EXPECT_THROW(write_record<three_reals>(out, 1.0, std::numeric_limits<double>::infinity(), 2.0),
               non_finite_result);
  EXPECT_THROW(write_record<three_reals>(out, 1.0, 2.0, std::numeric_limits<double>::quiet_NaN()),
               non_finite_result);
  EXPECT_THROW((format_field<three_reals, 0>(std::numeric_limits<double>::quiet_NaN())),
               non_finite_result);
  EXPECT_EQ(captured, "");
}

TEST(LayoutWriter, ListRecordsAreI12Fields) {
  struct list_case {
    std::string written;
    std::string expected;
  };
  // The lowest int takes 11 characters, so any int fits the 12 columns with a blank in front and
  // list records never show asterisks.
  const std::vector<list_case> cases = {
      {format_list({-1, 0}), blanks(10) + "-1" + blanks(11) + "0\r\n"},
      {format_list({7}), blanks(11) + "7\r\n"},
      {format_list(), "\r\n"},
      {format_list({std::numeric_limits<int>::min()}), " -2147483648\r\n"},
  };
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.written, c.expected);
  }
}

TEST(LayoutWriter, MalformedLayoutsAndWrongValuesAreProgrammingErrors) {
  struct bad_case {
    const char* layout;
    std::vector<layout_value> values;
  };
  const std::vector<bad_case> cases = {
      {"5X, 'A'", {}},   {"(5X 'A')", {}},   {"(5X, )", {}},
      {"(, 5X)", {}},    {"(Q5)", {}},       {"(F10)", {1.0}},
      {"(F10.)", {1.0}}, {"(E10.0)", {1.0}}, {"(I2.3)", {1}},
      {"(I)", {1}},      {"(A0)", {}},       {"(0X)", {}},
      {"(X)", {}},       {"(TR)", {}},       {"(TR0)", {}},
      {"('abc)", {}},    {"(5X, 'A'))", {}}, {"((5X)", {}},
      {"(3())", {}},     {"(3'a')", {}},     {"(3/)", {}},
      {"(5x)", {}},      {"(f8.2)", {1.0}},  {"(E10.3E2)", {1.0}},
      {"(I4)", {1.5}},   {"(F8.2)", {3}},    {"(E10.3)", {std::string_view("x")}},
      {"(A)", {3}},      {"(A3)", {2.0}},    {"(I4)", {1, 2}},
      {"('A')", {1}},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_THROW(format_layout(record_layout::from_text(c.layout), c.values), std::logic_error);
  }
  // The writer writes nothing of a call that fails.
  std::string captured;
  output_stream out{};
  out.file = nullptr;
  out.capture = &captured;
  EXPECT_THROW(write_layout(out, "('TEXT', I4)", {1.0}), std::logic_error);
  EXPECT_EQ(captured, "");
}

// A layout parsed by the compiler: its steps are constants.
constexpr record_layout compiled{"(5X, 'IT''S', 3(I2), 73('='), /, F8.2)"};
// "IT'" and "S", the loop around I2, the fill, the slash and F8.2.
static_assert(compiled.steps().size() == 8);
static_assert(compiled.steps()[0].skip == 5 && compiled.steps()[0].width == 3);
static_assert(compiled.steps()[5].kind == layout_step_kind::fill);

TEST(LayoutWriter, ALayoutInPiecesIsTheLayoutOfTheirText) {
  constexpr record_layout pieces{"(/, 1X, 'TOP', ", "/, 2X, A3", ", 1X, F6.2)"};
  EXPECT_EQ(format_layout(pieces, {std::string_view("FT."), 1.5}),
            format_layout("(/, 1X, 'TOP', /, 2X, A3, 1X, F6.2)", {std::string_view("FT."), 1.5}));
  EXPECT_EQ(pieces.text(), "(/, 1X, 'TOP', /, 2X, A3, 1X, F6.2)");
}

// A real that is not a finite number never reaches a field: the call throws
// and writes nothing; the single-field functions show it as text.
// Records whose layout the compiler walks, with a real in the middle, and an
// Ew.d too narrow for any value (asterisks).
constexpr record_layout finite_check_layout{"(5X, F8.2, 2X, E10.3, A3)"};
constexpr record_layout narrow_exponent_layout{"(E5.3)"};

TEST(LayoutWriter, AFigureThatIsNotFiniteStopsTheCallBeforeAnythingIsWritten) {
  const double nan_value = std::numeric_limits<double>::quiet_NaN();
  const double inf_value = std::numeric_limits<double>::infinity();
  struct case_row {
    const char* layout;
    std::vector<layout_value> values;
  };
  const std::vector<case_row> cases = {
      {"(F8.2)", {nan_value}},
      {"(E10.3)", {inf_value}},
      {"(E10.3)", {-inf_value}},
      {"(5X, 'DEPTH', F8.2, /, 'NEXT', E10.3)", {1.0, nan_value}},  // in the second record
      {"(3E16.4)", {1.0, 2.0, -inf_value}},
      {"(I4, A3, F5.1)", {7, std::string_view("FT."), nan_value}},
  };
  for (const case_row& c : cases) {
    SCOPED_TRACE(c.layout);
    std::string captured = "before\r\n";
    output_stream out{};
    out.capture = &captured;
    EXPECT_THROW(write_layout(out, record_layout::from_text(c.layout), c.values),
                 non_finite_result);
    EXPECT_EQ(captured, "before\r\n");
    EXPECT_EQ(out.used, 0u);
  }
  // The same for records written by write_record, to one stream or to two,
  // and for a field formatted ahead.
  for (const double bad : {nan_value, -inf_value}) {
    std::string report = "before\r\n";
    std::string plot = "before\r\n";
    const auto first = std::make_unique<output_stream>();
    const auto second = std::make_unique<output_stream>();
    first->capture = &report;
    second->capture = &plot;
    EXPECT_THROW(write_record<finite_check_layout>(*first, 1.0, bad, std::string_view("FT.")),
                 non_finite_result);
    EXPECT_THROW(write_record_to_both<finite_check_layout>(*first, *second, 1.0, bad,
                                                           std::string_view("FT.")),
                 non_finite_result);
    EXPECT_THROW(write_record<narrow_exponent_layout>(*first, bad), non_finite_result);
    EXPECT_THROW((format_field<finite_check_layout, 0>(bad)), non_finite_result);
    EXPECT_EQ(report, "before\r\n");
    EXPECT_EQ(plot, "before\r\n");
    EXPECT_EQ(first->used, 0u);
    EXPECT_EQ(second->used, 0u);
  }
  EXPECT_EQ(format_fixed(nan_value, 5, 1), "  NaN");
  EXPECT_EQ(format_exponent(-inf_value, 10, 3), " -Infinity");
}

// One row for both real-number tests: the value, the field width w and the digits d after the
// point, as in Fw.d or Ew.d.
struct real_case {
  double value;
  int width;
  int digits;
  const char* expected;
};

// Inside this namespace the constant hides the nan function of the math library.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(LayoutWriter, FixedPoint) {
  // Rounding goes by the exact stored value, and the width is checked after it: 99.996 becomes
  // 100.00, which needs six columns, so F5.2 gives asterisks. A leading 0 is given up first when
  // one column is missing, as in ".50" for F3.2. NaN needs 3 columns, Infinity 8 and -Infinity 9.
  const std::vector<real_case> cases = {
      {0.125, 7, 2, "   0.12"},  // exact tie: to the even digit
      {0.375, 7, 2, "   0.38"},  // exact tie: to the even digit
      {2.5, 3, 0, " 2."},        // tie, no decimals
      {3.5, 3, 0, " 4."},
      {1.005, 5, 2, " 1.00"},              // stored below the tie
      {2.675, 5, 2, " 2.67"},              // stored below the tie
      {0.145, 5, 2, " 0.14"},              // stored below the tie
      {1.015, 5, 2, " 1.01"},              // stored below the tie
      {1.125000000000001, 5, 2, " 1.13"},  // just above the tie
      {-0.001, 7, 2, "  -0.00"},           // negative, rounds to zero: keeps its sign
      {-0.0, 7, 2, "   0.00"},             // negative zero: no sign
      {0.0, 4, 2, "0.00"},
      {0.0, 3, 2, ".00"},
      {1000000.0, 8, 1, "********"},  // needs nine columns
      {100000.0, 8, 1, "100000.0"},   // just fits
      {-99999.0, 8, 1, "-99999.0"},   // just fits with its sign
      {12345.678, 7, 2, "*******"},
      {99.996, 5, 2, "*****"},  // rounding carries into a sixth column
      {99.994, 5, 2, "99.99"},
      {0.5, 3, 2, ".50"},  // no room for the 0
      {-0.5, 4, 2, "-.50"},
      {-0.5, 5, 2, "-0.50"},
      {0.5, 2, 2, "**"},
      {0.3, 2, 0, "0."},  // with no decimals the 0 is the only digit
      {0.3, 1, 0, "*"},
      {-0.3, 3, 0, "-0."},
      {0.996, 4, 2, "1.00"},
      {-12.0, 6, 2, "-12.00"},
      {1.0E300, 10, 2, "**********"},
      {5.0E-324, 6, 2, "  0.00"},
      {nan, 7, 2, "    NaN"},
      {nan, 2, 1, "**"},
      {inf, 8, 2, "Infinity"},
      {inf, 7, 2, "*******"},
      {-inf, 10, 2, " -Infinity"},
      {-inf, 8, 2, "********"},
  };
  for (const real_case& c : cases) {
    // The trace names the row as a descriptor, for example "0.125 in F7.2".
    SCOPED_TRACE(testing::Message() << c.value << " in F" << c.width << '.' << c.digits);
    EXPECT_EQ(format_fixed(c.value, c.width, c.digits), c.expected);
  }
}

TEST(LayoutWriter, ExponentForm) {
  // The digits follow the point directly, so 29000000 is 0.290 times ten to the 8th. Rounding can
  // raise the exponent: 9.9996 is 0.99996E+01, which becomes 0.100E+02. The exponent part takes
  // four columns in either form, E+08 or +101. The switch goes by the printed exponent and not by
  // that of the value: 1.0E+99 prints as 0.100+100, while 1.0E-100 is 0.1E-99 and keeps its E.
  const std::vector<real_case> cases = {
      {29000000.0, 10, 3, " 0.290E+08"},
      {9999999.0, 9, 2, " 0.10E+08"},  // rounding carries into the exponent
      {9.9996, 10, 3, " 0.100E+02"},
      {-0.00012345, 10, 3, "-0.123E-03"},
      {0.0, 10, 3, " 0.000E+00"},
      {-0.0, 10, 3, " 0.000E+00"},
      {0.125, 9, 2, " 0.12E+00"},  // exact tie: to the even digit
      {0.375, 9, 2, " 0.38E+00"},
      {1.0, 9, 2, " 0.10E+01"},
      {-1.0, 9, 2, "-0.10E+01"},
      {-1.0, 8, 2, "-.10E+01"},  // no room for the 0
      {1.0, 7, 2, ".10E+01"},
      {1.0, 6, 2, "******"},
      {1.0, 5, 1, "*****"},
      {0.5, 7, 1, "0.5E+00"},
      {0.5, 6, 1, ".5E+00"},
      {1.0E+100, 10, 3, " 0.100+101"},  // three-digit exponents drop the E
      {1.0E+99, 10, 3, " 0.100+100"},
      {9.99E+99, 9, 2, " 0.10+101"},
      {1.0E-99, 10, 3, " 0.100E-98"},
      {1.0E-100, 10, 3, " 0.100E-99"},
      {1.0E-101, 10, 3, " 0.100-100"},
      {-1.0E-101, 10, 3, "-0.100-100"},
      {5.0E-324, 10, 3, " 0.494-323"},
      {1.7976931348623157E308, 16, 4, "      0.1798+309"},
      {123456.0, 23, 4, "             0.1235E+06"},
      {nan, 10, 3, "       NaN"},
      {-inf, 10, 3, " -Infinity"},
      {inf, 7, 3, "*******"},
  };
  for (const real_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in E" << c.width << '.' << c.digits);
    EXPECT_EQ(format_exponent(c.value, c.width, c.digits), c.expected);
  }
}

TEST(LayoutWriter, IntegersAndTexts) {
  struct integer_case {
    long long value;
    int width;
    int min_digits;
    const char* expected;
  };
  // min_digits pads with zeros and does not count the sign, so -7 with two digits needs three
  // columns and overflows a width of 2. With min_digits 0, a zero value is written as blanks
  // alone. The last row needs 19 digits and a sign, which fills 20 columns exactly.
  const std::vector<integer_case> integers = {
      {7, 2, 2, "07"},
      {-5, 4, 1, "  -5"},
      {12345, 4, 1, "****"},
      {1234, 4, 1, "1234"},
      {-123, 4, 1, "-123"},
      {-1234, 4, 1, "****"},
      {0, 4, 1, "   0"},
      {-7, 4, 2, " -07"},
      {-7, 2, 2, "**"},
      {0, 2, 2, "00"},
      {0, 3, 0, "   "},
      {5, 3, 0, "  5"},
      {std::numeric_limits<int>::min(), 11, 1, "-2147483648"},
      {std::numeric_limits<int>::min(), 10, 1, "**********"},
      {std::numeric_limits<long long>::min(), 20, 1, "-9223372036854775808"},
  };
  for (const integer_case& c : integers) {
    SCOPED_TRACE(testing::Message() << c.value << " in I" << c.width << '.' << c.min_digits);
    EXPECT_EQ(format_integer(c.value, c.width, c.min_digits), c.expected);
  }
  // Leaving out min_digits must mean 1, so that a zero still shows one digit.
  EXPECT_EQ(format_integer(5, 4), format_integer(5, 4, 1));

  struct text_case {
    const char* text;
    int width;
    const char* expected;
  };
  // A width of -1 means the text's own length, as a plain A does in a layout. A given width pads
  // on the left or keeps the leftmost characters.
  const std::vector<text_case> texts = {
      {"abc", 7, "    abc"}, {"abcdef", 3, "abc"}, {"abc", 3, "abc"},
      {"ab  ", -1, "ab  "},  {"", 2, "  "},        {"", -1, ""},
  };
  for (const text_case& c : texts) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in A" << c.width);
    EXPECT_EQ(format_text(c.text, c.width), c.expected);
  }

  // Sizes that can hold no field are errors of the caller, unlike a value too big for its field,
  // which gives asterisks. The exponent form needs at least one digit, and a text width of 0 is
  // refused although -1 is accepted.
  EXPECT_THROW(format_integer(1, 0), std::logic_error);
  EXPECT_THROW(format_integer(1, 2, 3), std::logic_error);
  EXPECT_THROW(format_fixed(1.0, 0, 0), std::logic_error);
  EXPECT_THROW(format_fixed(1.0, 5, -1), std::logic_error);
  EXPECT_THROW(format_exponent(1.0, 9, 0), std::logic_error);
  EXPECT_THROW(format_text("a", 0), std::logic_error);
}

// The fields as std::to_chars gives them from the exact value: the writer's
// own integer rounding must agree with it everywhere.
std::string justified(const std::string& body, int width) {
  if (body.size() > static_cast<std::size_t>(width)) return std::string(width, '*');
  return std::string(width - body.size(), ' ') + body;
}

std::string reference_fixed(double x, int width, int decimals) {
  char digits[400];
  const auto r = std::to_chars(digits, digits + sizeof digits, std::fabs(x),
                               std::chars_format::fixed, decimals);
  std::string body(digits, r.ptr);
  if (decimals == 0) body += '.';
  if (x < 0) body.insert(0, 1, '-');
  const std::size_t zero = x < 0 ? 1 : 0;
  if (body.size() > static_cast<std::size_t>(width) && decimals > 0 &&
      body.compare(zero, 2, "0.") == 0) {
    body.erase(zero, 1);
  }
  return justified(body, width);
}

std::string reference_exponent(double x, int width, int digits) {
  std::string mantissa(digits, '0');
  int exponent = 0;
  if (x != 0) {
    char sci[400];
    const auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific,
                                 digits - 1);
    const std::string text(sci, r.ptr);
    const std::size_t e = text.find('e');
    mantissa = text.substr(0, 1) + (digits > 1 ? text.substr(2, e - 2) : "");
    exponent = std::stoi(text.substr(e + 1)) + 1;
  }
  const int magnitude = std::abs(exponent);
  std::string exponent_text = magnitude <= 99 ? "E" : "";
  exponent_text += exponent < 0 ? '-' : '+';
  const std::string e_digits = std::to_string(magnitude);
  exponent_text += std::string((magnitude <= 99 ? 2 : 3) - e_digits.size(), '0') + e_digits;
  std::string body = std::string(x < 0 ? "-" : "") + "0." + mantissa + exponent_text;
  if (body.size() > static_cast<std::size_t>(width)) body.erase(x < 0 ? 1 : 0, 1);
  return justified(body, width);
}

struct real_descriptor {
  char letter;  // F or E
  int width;
  int digits;
};

// Every value and its negative in every descriptor: the fields that differ
// from the reference are reported (the first 20) and counted.
int fields_unlike_the_reference(const std::vector<double>& values,
                                const std::vector<real_descriptor>& descriptors) {
  int failures = 0;
  for (const double v : values) {
    for (const double x : {v, -v}) {
      for (const real_descriptor& d : descriptors) {
        const bool fixed = d.letter == 'F';
        const std::string written =
            fixed ? format_fixed(x, d.width, d.digits) : format_exponent(x, d.width, d.digits);
        const std::string expected = fixed ? reference_fixed(x, d.width, d.digits)
                                           : reference_exponent(x, d.width, d.digits);
        if (written != expected && ++failures <= 20) {
          ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << ") in "
                        << d.letter << d.width << '.' << d.digits << ": |" << written
                        << "|, expected |" << expected << "|";
        }
      }
    }
  }
  return failures;
}

TEST(LayoutWriter, NumberFieldsRoundTheExactValueLikeToChars) {
  // The descriptors of the report, and some wider and longer ones.
  const std::vector<real_descriptor> descriptors = {
      {'F', 6, 2},   {'F', 7, 2},  {'F', 8, 1},  {'F', 8, 3},   {'F', 9, 1},   {'F', 9, 2},
      {'F', 9, 3},   {'F', 10, 2}, {'F', 11, 2}, {'F', 13, 2},  {'F', 3, 0},   {'F', 25, 12},
      {'F', 30, 19}, {'E', 9, 2},  {'E', 10, 3}, {'E', 16, 4},  {'E', 17, 4},  {'E', 18, 4},
      {'E', 19, 4},  {'E', 23, 4}, {'E', 8, 1},  {'E', 25, 15}, {'E', 30, 18}, {'E', 30, 20},
  };
  std::vector<double> values = {0.5,
                                1.5,
                                2.5,
                                0.125,
                                0.375,
                                1e19,
                                1.8446744073709552e19,
                                9.999999999999999e18,
                                1e-19,
                                5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                0.05,
                                0.005,
                                0.0005,
                                99.995,
                                9.9996};
  testing_support::repeatable_numbers numbers(88172645463325252u);
  auto next = [&numbers] { return numbers.next(); };
  for (int i = 0; i < 6000; ++i) {
    // Any bit pattern of a finite double, and values near the fields' range.
    double x = std::bit_cast<double>(next());
    if (std::isfinite(x)) values.push_back(x);
    const double magnitude = std::ldexp(static_cast<double>(next() >> 11), -53);
    values.push_back(magnitude * std::pow(10.0, static_cast<int>(next() % 40) - 20));
    // Exact ties at the digits the fields keep: k / 2^j.
    values.push_back(
        std::ldexp(static_cast<double>(next() % 100000000u), -static_cast<int>(next() % 12)));
  }
  EXPECT_EQ(fields_unlike_the_reference(values, descriptors), 0);
}

// The usual fields are rounded from one product in double precision, the
// others (and values whose product lies on a half) from the exact binary
// value: both agree with the exact value where a field passes from
// one way to the other (eight and nine significant digits, scaled values
// just below and from 2^30 on, powers of ten beyond 10^22), on ties at every
// decimal kept and on the doubles just beside them, and around the powers of
// ten where the exponent changes.
TEST(LayoutWriter, ShortAndLongFieldsAgreeWithTheExactValue) {
  const std::vector<real_descriptor> descriptors = {
      {'F', 5, 1},  {'F', 9, 7},   {'F', 10, 1},  {'F', 10, 4},  {'F', 12, 7}, {'F', 12, 8},
      {'F', 32, 3}, {'F', 33, 3},  {'F', 32, 7},  {'F', 9, 2},   {'F', 9, 3},  {'F', 13, 0},
      {'F', 40, 9}, {'F', 40, 22}, {'F', 40, 23}, {'E', 9, 1},   {'E', 6, 1},  {'E', 14, 7},
      {'E', 15, 8}, {'E', 16, 9},  {'E', 32, 5},  {'E', 33, 5},  {'E', 32, 8}, {'E', 12, 3},
      {'E', 11, 3}, {'E', 9, 2},   {'E', 16, 4},  {'E', 40, 25},
  };
  std::vector<double> values = {0.0, 1.0, 99999999.0, 9999999.95, 99999999.5, 100000000.0};
  for (int k = -12; k <= 12; ++k) {
    const double power = std::pow(10.0, k);
    for (const double x : {power, 0.5 * power, 5.0 * power, 9.5 * power, 9.95 * power,
                           9.9995 * power, 99999999.5 * power}) {
      values.push_back(x);
      values.push_back(std::nextafter(x, 0.0));
      values.push_back(std::nextafter(x, 2.0 * x));
    }
  }
  // Ties at each of the first decimals, and halves near 10^8 / 10^d.
  for (int j = 1; j <= 12; ++j) {
    for (const std::int64_t m : {1, 3, 5, 7, 123, 4567, 99999999, 199999999, 999999999}) {
      values.push_back(std::ldexp(static_cast<double>(m), -j));
    }
  }
  // Halves k + 1/2 of the last digit kept, and the few doubles on each side
  // of them: some of their products are rounded onto the half itself, where
  // only the exact value tells the way.
  for (int d = 0; d <= 9; ++d) {
    for (const double k : {0.0, 1.0, 12.0, 99.0, 1234.0, 99999.0, 1073741823.0, 1073741824.0}) {
      double x = (k + 0.5) / std::pow(10.0, d);
      for (int step = 0; step < 4; ++step) x = std::nextafter(x, 0.0);
      for (int step = 0; step < 9; ++step, x = std::nextafter(x, 2.0 * x)) values.push_back(x);
    }
  }
  testing_support::repeatable_numbers numbers(1181783497276652981u);
  for (int i = 0; i < 3000; ++i) {
    values.push_back(std::ldexp(static_cast<double>(numbers.next() % 1000000000u),
                                -static_cast<int>(numbers.next() % 30)));
  }
  EXPECT_EQ(fields_unlike_the_reference(values, descriptors), 0);
}

// from_chars does not depend on the locale and gives the nearest double, which the rounding rows
// rely on. The end pointer must reach the end of the text, so a half-read value such as "1.5x" is
// reported.
double to_double(const std::string& text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
  return value;
}

// Every row of the reference table: descriptor, value, and the field between
// two bars, written by an independent runtime.
TEST(LayoutWriter, MatchesTheReferenceFields) {
  const std::string path = std::string(KORVU_TEST_DATA_DIR) + "/format/edit-descriptors.tsv";
  std::ifstream in(path);
  // ASSERT_TRUE leaves the test at once, so a missing table is reported as such and not as a wrong
  // row count.
  ASSERT_TRUE(in) << "cannot open " << path;
  std::string line;
  int rows = 0;
  int failures = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    // One check covers both tabs: without a first tab, tab1 + 1 wraps round to 0 and the second
    // search finds nothing either.
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string descriptor = line.substr(0, tab1);
    const std::string value = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string field = line.substr(tab2 + 1);
    // The bars keep leading and trailing blanks of the field visible. The size check stops a lone
    // bar from counting as both, which would make size() - 2 wrap round.
    ASSERT_TRUE(field.size() >= 2 && field.front() == '|' && field.back() == '|') << line;
    const std::string expected = field.substr(1, field.size() - 2);

    const char letter = descriptor[0];
    const std::size_t point = descriptor.find('.');
    // For "F10.2" the point is at index 3, so two characters are taken, "10". Without a point the
    // length is huge and substr takes all that is left, as for "I4".
    const int width = std::stoi(descriptor.substr(1, point - 1));
    // A descriptor without a point gets 1, the default minimum of digits for an integer. The A
    // branch does not use it.
    const int digits = point == std::string::npos ? 1 : std::stoi(descriptor.substr(point + 1));
    std::string written;
    if (letter == 'I') {
      written = format_integer(std::stoll(value), width, digits);
    } else if (letter == 'F') {
      written = format_fixed(to_double(value), width, digits);
    } else if (letter == 'E') {
      written = format_exponent(to_double(value), width, digits);
    } else if (letter == 'A') {
      written = format_text(value, width);
    } else {
      FAIL() << "unknown descriptor in: " << line;
    }
    ++rows;
    if (written != expected) {
      ADD_FAILURE() << descriptor << " of " << value << ": wrote |" << written << "|, expected |"
                    << expected << "|";
      // The loop ends at the 21st mismatch to keep the output short. The row count below will then
      // normally fail as well.
      if (++failures > 20) break;
    }
  }
  // The fixed count catches a table that was cut short or read only in part, which would otherwise
  // pass with fewer comparisons. It must be changed together with the table.
  EXPECT_EQ(rows, 9794);
}

}  // namespace
}  // namespace korvu
