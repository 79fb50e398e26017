#include "engine/run/message_fields.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace korvu {
namespace {

TEST(MessageFields, AFigureTooWideForItsFieldGetsAFieldJustWideEnough) {
  struct row {
    double value;
    int width;
    int decimals;
    std::string field;
  };
  const row rows[] = {
      {49.5, 7, 2, "  49.50"},
      {9999.99, 7, 2, "9999.99"},
      {12345.6, 7, 2, "12345.60"},
      {99999.999, 7, 2, "100000.00"},  // the rounding carries into a new digit
      {-999.999, 7, 2, "-1000.00"},
      {0.5, 2, 2, "0.50"},
      {1.0E15, 10, 2, "1000000000000000.00"},
      {0x1p100, 10, 2, "1267650600228229401496703205376.00"},  // 2 to the 100th, exactly
      {-0x1p100, 10, 0, "-1267650600228229401496703205376."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    const std::string field = fixed_field(r.value, r.width, r.decimals);
    EXPECT_EQ(field, r.field);
    EXPECT_EQ(is_widened(field, r.width), r.field.size() > static_cast<std::size_t>(r.width));
  }
  // The largest double has 309 digits before the point.
  EXPECT_EQ(fixed_field(std::numeric_limits<double>::max(), 7, 2).size(), 312u);
  // A value that is not a number keeps its field.
  EXPECT_EQ(fixed_field(std::numeric_limits<double>::infinity(), 7, 2).size(), 7u);
}

TEST(MessageFields, ACountTooWideForItsFieldShowsAllItsDigits) {
  struct row {
    long long value;
    std::string field;
  };
  for (const row& r : {row{501, " 501"}, row{9999, "9999"}, row{12000, "12000"}, row{-999, "-999"},
                       row{-1000, "-1000"}, row{1000000000, "1000000000"}}) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(integer_field(r.value, 4), r.field);
  }
}

}  // namespace
}  // namespace korvu
