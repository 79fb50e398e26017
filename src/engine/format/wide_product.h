#pragma once
// The exact 128-bit product of two 64-bit integers, for the writer's exact
// decimal rounding: one instruction where the compiler has a 128-bit integer
// type, four 32-bit products elsewhere (the 32-bit Windows build). Both give
// the same bits; the portable one stays callable so that tests compare them.
#include <cstdint>

namespace korvu {

struct uint128 {
  std::uint64_t hi;
  std::uint64_t lo;
  friend constexpr bool operator==(const uint128&, const uint128&) = default;
};

constexpr uint128 portable_product(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xFFFFFFFFu;
  const std::uint64_t a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xFFFFFFFFu;
  const std::uint64_t b_hi = b >> 32;
  const std::uint64_t ll = a_lo * b_lo;
  const std::uint64_t lh = a_lo * b_hi;
  const std::uint64_t hl = a_hi * b_lo;
  const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {a_hi * b_hi + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

constexpr uint128 wide_product(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using native = unsigned __int128;
  const native p = static_cast<native>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return portable_product(a, b);
#endif
}

}  // namespace korvu
