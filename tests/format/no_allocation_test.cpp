// The layout writer allocates nothing per field or record: every operator
// new of this test program is counted, and thousands of records of every
// kind written to a report file between two readings of the count must not
// move it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "engine/format/layout_writer.h"
#include "format/scratch_folder.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace korvu {
namespace {

using NoAllocation = testing_support::scratch_folder;

constexpr record_layout heading_layout{
    "(/, /, /, 28X, 22('*'), /, 28X, '*  FED. HWY. METHOD  *', /, 28X, 22('*'), /, /, 14X, A3, 10X, A3)"};
constexpr record_layout row_layout{"(11X, F7.2, 6X, F8.1, 6X, F8.1, A1, 3X, F9.1, 3X, F9.2)"};
constexpr record_layout step_layout{"(E17.4, 3E16.4)"};
constexpr record_layout curve_layout{"(8X, I5, I11, E16.4)"};

TEST_F(NoAllocation, WritingRecordsAllocatesNothing) {
  output_stream out{};
  ASSERT_TRUE(open_output_file(out, (dir_ / "report.out").string()));
  const long before = allocations.load();
  for (int k = 0; k < 4000; ++k) {
    const double x = k * 0.25;
    if (k % 100 == 0) {
      write_layout(out, heading_layout, {std::string_view("FT."), std::string_view("KIP")});
    }
    write_layout(out, row_layout,
                 {x, x * 12.5, -x, std::string_view(k % 2 ? "*" : " "), x * 1e3, x});
    layout_values step;
    step.append({x * 1234.5, x * 1.0E-4, x * 1.0E+120, -x});
    write_layout(out, step_layout, step);
    write_layout(out, curve_layout, {k, 10, x});
    write_list(out, {k, 2 * k, 3, 4});
  }
  const long after = allocations.load();
  close_stream(out);
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(after - before, 0);
  EXPECT_GT(std::filesystem::file_size(dir_ / "report.out"), 10 * output_buffer_size);
}

// The counter itself counts (else the test above would prove nothing).
TEST_F(NoAllocation, TheCounterSeesAnAllocation) {
  const long before = allocations.load();
  const std::string text = format_layout("(A)", {std::string_view(std::string(100, 'a'))});
  EXPECT_GT(allocations.load() - before, 0);
  EXPECT_EQ(text.size(), 102u);
}

}  // namespace
}  // namespace korvu
