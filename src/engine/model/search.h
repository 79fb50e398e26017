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

// The same answer as first_index_reached(first, last, reached), for a walk
// whose answers seldom move far: the search starts at `from` (the previous
// answer), looks at the few indices from there on one by one, and halves
// the range only beyond them. An answer before `from` is searched for from
// `first` again.
template <class Reached>
int first_index_reached_from(int from, int first, int last, Reached reached) {
  constexpr int steps_before_halving = 4;
  if (from > last + 1) from = last + 1;
  if (from < first) from = first;
  if (from > first && reached(from - 1)) return first_index_reached(first, from - 1, reached);
  const int walk_end = last - from < steps_before_halving ? last + 1 : from + steps_before_halving;
  for (int i = from; i < walk_end; ++i) {
    if (reached(i)) return i;
  }
  return first_index_reached(walk_end, last, reached);
}

}  // namespace korvu
