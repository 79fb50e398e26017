#pragma once
// Halving searches over 1-based index ranges, for the look-ups by depth that
// would otherwise walk their arrays from the first element on every call.

namespace korvu {

// The first index i of first ... last for which reached(i) holds, or last + 1
// when none does. reached must hold for every index after one for which it
// holds (false ... false, true ... true), as a comparison with a sum or a
// depth that never falls with the index does; the answer is then the one a
// walk from first would give, found with about log2(last - first + 2) tests.
template <class Reached>
int first_index_reached(int first, int last, Reached reached) {
  int low = first;      // every index before low fails
  int high = last + 1;  // every index from high on holds
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (reached(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace korvu
