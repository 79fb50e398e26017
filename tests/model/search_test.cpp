#include "engine/model/search.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvu {
namespace {

// Depths of the elements 1 ... 6; the search asks for the first at or below d.
const std::vector<double> depths = {0.0, 1.0, 1.0, 2.5, 4.0, 4.0};

int first_at_or_below(int first, int last, double d) {
  return first_index_reached(first, last, [&](int i) { return !(depths[i - 1] < d); });
}

TEST(FirstIndexReached, GivesTheFirstIndexOfTheRangeThatHolds) {
  struct Case {
    int first;
    int last;
    double d;
    int expected;
  };
  const Case cases[] = {
      {1, 6, -1.0, 1},  // every element holds: the first of the range
      {1, 6, 0.0, 1},   // on the first element
      {1, 6, 0.5, 2},   // between two elements
      {1, 6, 1.0, 2},   // on two equal elements: the first of them
      {1, 6, 2.5, 4},   // on one element
      {1, 6, 4.0, 5},   // on the last two
      {1, 6, 4.5, 7},   // none holds: one past the range
      {2, 6, 0.0, 2},   // the range starts later
      {3, 5, 4.5, 6},   // none in a range that ends early
      {2, 1, 0.0, 2},   // an empty range
      {4, 4, 2.5, 4},   // one element that holds
      {4, 4, 3.0, 5},   // one element that fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.first) + " .. " + ::testing::PrintToString(c.last) +
                 " at " + ::testing::PrintToString(c.d));
    EXPECT_EQ(first_at_or_below(c.first, c.last, c.d), c.expected);
  }
}

// The answer is the one a walk from the first index gives, for every depth
// of a long range (the searches over 500 sublayers and nodes).
TEST(FirstIndexReached, AgreesWithAWalkOverALongRange) {
  std::vector<double> grid;
  double depth = 0.0;
  for (int i = 1; i <= 500; ++i) {
    grid.push_back(depth);
    depth = depth + 0.2;  // accumulated, as the sublayer tops are
  }
  for (int step = -2; step <= 1010; ++step) {
    const double d = step * 0.1;
    int walked = 1;
    while (walked <= 500 && grid[walked - 1] < d) ++walked;
    const int found = first_index_reached(1, 500, [&](int i) { return !(grid[i - 1] < d); });
    ASSERT_EQ(found, walked) << "at " << d;
  }
}

}  // namespace
}  // namespace korvu
