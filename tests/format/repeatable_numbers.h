#pragma once
// Pseudo-random 64-bit numbers (xorshift), the same on every run, for the
// tests that sweep many values.
#include <cstdint>

namespace korvu::testing_support {

class repeatable_numbers {
 public:
  explicit repeatable_numbers(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  std::uint64_t state_;
};

}  // namespace korvu::testing_support
