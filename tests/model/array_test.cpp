/*
 * Checks the basic model types on small values: the numbering and index checks of the arrays, the
 * widening of _sp literals, the padding of fixed texts and the zeros of a new engine state. The
 * array tests read data_ directly where the storage order itself matters.
 */
#include "engine/model/array.h"

#include <gtest/gtest.h>

#include "engine/model/methods.h"
#include "engine/model/sp.h"
#include "engine/model/state.h"

namespace korvu {
namespace {

TEST(Array, OneBasedAndColumnMajor) {
  array2<double, 3, 2> a{};
  a(1, 1) = 1.0;
  a(2, 1) = 2.0;
  a(1, 2) = 4.0;
  EXPECT_EQ(a.data_[0], 1.0);
  EXPECT_EQ(a.data_[1], 2.0);
  // With 3 rows, (1, 2) lies at offset (1 - 1) + 3 * (2 - 1) = 3.
  EXPECT_EQ(a.data_[3], 4.0);  // the first index runs fastest
}

TEST(Array, IndexOutsideTheStorageIsAnInputError) {
  array1<int, 5> a{};
  struct Case {
    int index;
    bool ok;
  };
  for (const Case c :
       {Case{0, false}, Case{1, true}, Case{5, true}, Case{6, false}, Case{-3, false}}) {
    SCOPED_TRACE(c.index);
    if (c.ok) {
      EXPECT_NO_THROW(a(c.index));
    } else {
      EXPECT_THROW(a(c.index), input_error);
    }
  }
  array3<double, 2, 3, 4> b{};
  EXPECT_NO_THROW(b(2, 3, 4));
  // Offset (2 - 1) + 2 * (4 - 1) = 7 is still inside the 24 elements, so a check of the total
  // offset alone would miss this index.
  EXPECT_THROW(b(2, 4, 1), input_error);
}

// A column read in place holds the elements (1, j) ... (N1, j) of that
// column, and its index is checked like any other.
TEST(Array, ColumnHoldsTheElementsOfItsColumnAndIsChecked) {
  array2<double, 3, 2> a{};
  for (int j = 1; j <= 2; ++j) {
    // Gives each element its own value (column 2 holds 21, 22, 23), so a wrong column or row shows
    // up.
    for (int i = 1; i <= 3; ++i) a(i, j) = 10.0 * j + i;
  }
  const array2<double, 3, 2>& view = a;
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    const std::span<const double, 3> column = view.column(j);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(column[i - 1], a(i, j));
  }
  EXPECT_THROW(view.column(0), input_error);
  EXPECT_THROW(view.column(3), input_error);
}

// flag and code number the same methods differently, so a value has to pass through code_of or
// flag_of before it can index an array of the other kind.
TEST(Array, MethodArraysTakeTheirOwnNumbering) {
  array1<int, method_count, flag> flags{};
  flags(flag::uwa) = 1;
  EXPECT_EQ(flags.data_[8], 1);
  EXPECT_EQ(code_of(flag::user), code::user);
  EXPECT_EQ(flag_of(code::ngi), flag::ngi);
  EXPECT_EQ(static_cast<int>(code_of(flag::ngi)), 5);
}

TEST(SinglePrecisionLiteral, WidensTheFloatValue) {
  EXPECT_EQ(0.93_sp, 0.9300000071525574);
  // Both operands are widened before the division, so the quotient is computed in double.
  EXPECT_EQ(150.0_sp / 47.88_sp, 150.0 / static_cast<double>(47.88f));
  EXPECT_EQ(1.0E-6_sp, 9.999999974752427E-07);
  EXPECT_EQ(12_sp, 12.0);
}

TEST(FixedText, PadsCutsAndTrims) {
  fixed_text<5> t{};
  EXPECT_EQ(t.trimmed(), "");
  t.assign("ab");
  EXPECT_EQ(t.view(), "ab   ");
  EXPECT_EQ(t.trimmed(), "ab");
  t.assign("abcdefg");
  EXPECT_EQ(t.view(), "abcde");
}

// Samples a scalar, two array entries at high indices and a file pointer.
TEST(EngineState, FreshStateIsZero) {
  auto s = make_fresh_state();
  EXPECT_EQ(s->run.unit_system, 0);
  EXPECT_EQ(s->soil.soil_props(80, soil_tz_residual_ratio), 0.0);
  EXPECT_EQ(s->methods.plug_state(500, code::user), 0);
  EXPECT_EQ(s->files.report.file, nullptr);
}

}  // namespace
}  // namespace korvu
