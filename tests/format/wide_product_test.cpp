#include "engine/format/wide_product.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "format/repeatable_numbers.h"

namespace korvu {
namespace {

// The product the writer rounds with, where the compiler has a 128-bit type,
// and the four-part product of the 32-bit build give the same bits.
TEST(WideProduct, TheNativeAndThePortableProductAgree) {
  constexpr std::uint64_t max = UINT64_MAX;
  static_assert(portable_product(max, max) == uint128{max - 1, 1});
  static_assert(portable_product(1u << 31, 1u << 31) == uint128{0, std::uint64_t{1} << 62});
  static_assert(portable_product(std::uint64_t{1} << 63, 2) == uint128{1, 0});
  const std::uint64_t edges[] = {
      0, 1, 2, 0xFFFFFFFFu, 0x100000000u, 0x1FFFFFFFFFFFFFu, 10000000000000000000u, max - 1, max};
  for (const std::uint64_t a : edges) {
    for (const std::uint64_t b : edges) {
      ASSERT_EQ(wide_product(a, b), portable_product(a, b)) << a << " * " << b;
    }
  }
  testing_support::repeatable_numbers numbers(2463534242u);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = numbers.next() >> (numbers.next() % 64);
    const std::uint64_t b = numbers.next() >> (numbers.next() % 64);
    ASSERT_EQ(wide_product(a, b), portable_product(a, b)) << a << " * " << b;
  }
}

}  // namespace
}  // namespace korvu
