#pragma once
// 1-based, column-major arrays of fixed size, checked on every access.
// They stay trivial types (no constructors, no default member initialisers),
// so that the engine state built from them starts zeroed in static storage.
// An index outside the storage is an input error, never a stray write.
//
// The index types are template parameters so that the two numberings of the
// methods (flag order, code order) cannot be mixed up: an array indexed by
// method flag does not accept a method code.
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/model/input_error.h"

namespace korvu {

namespace detail {

[[noreturn]] void throw_index_error(long long index, int extent);

template <class I>
constexpr int to_index(I i) {
  if constexpr (std::is_enum_v<I>) {
    return static_cast<int>(i);
  } else {
    static_assert(std::is_same_v<I, int>, "array index must be int or its enum type");
    return i;
  }
}

template <class I>
constexpr int checked(I i, int extent) {
  const int k = to_index(i);
  if (k < 1 || k > extent) throw_index_error(k, extent);
  return k - 1;
}

}  // namespace detail

// count as the bound of a loop over the indices 1 ... count of arrays of
// `extent` elements, checked once before the loop: a count beyond the
// storage raises the index error that the loop's first access beyond it
// would raise. Inside the loop the compiler then knows that every index
// lies in the storage and can drop the checks of the single accesses.
inline int checked_count(int count, int extent) {
  if (count > extent) detail::throw_index_error(static_cast<long long>(extent) + 1, extent);
  return count;
}

template <class T, int N, class I = int>
struct array1 {
  static constexpr int extent = N;
  T data_[N];

  constexpr T& operator()(I i) { return data_[detail::checked(i, N)]; }
  constexpr const T& operator()(I i) const { return data_[detail::checked(i, N)]; }
};

template <class T, int N1, int N2, class I1 = int, class I2 = int>
struct array2 {
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;
  T data_[N1 * N2];

  constexpr T& operator()(I1 i, I2 j) {
    return data_[detail::checked(i, N1) + N1 * detail::checked(j, N2)];
  }
  constexpr const T& operator()(I1 i, I2 j) const {
    return data_[detail::checked(i, N1) + N1 * detail::checked(j, N2)];
  }
  // The N1 elements (i = 1 .. N1) of column j, j checked once: for a loop
  // that reads one column many times (element i at [i - 1]).
  constexpr std::span<const T, N1> column(I2 j) const {
    return std::span<const T, N1>(data_ + N1 * detail::checked(j, N2), N1);
  }
};

template <class T, int N1, int N2, int N3, class I1 = int, class I2 = int, class I3 = int>
struct array3 {
  static constexpr int extent1 = N1;
  static constexpr int extent2 = N2;
  static constexpr int extent3 = N3;
  T data_[N1 * N2 * N3];

  constexpr T& operator()(I1 i, I2 j, I3 k) {
    return data_[detail::checked(i, N1) +
                 N1 * (detail::checked(j, N2) + N2 * detail::checked(k, N3))];
  }
  constexpr const T& operator()(I1 i, I2 j, I3 k) const {
    return data_[detail::checked(i, N1) +
                 N1 * (detail::checked(j, N2) + N2 * detail::checked(k, N3))];
  }
};

// A text field of fixed length, padded with blanks on the right once set
// (NUL characters until then, as in zeroed storage).
template <int L>
struct fixed_text {
  static constexpr int length = L;
  char data_[L];

  // The whole field, trailing blanks included.
  std::string_view view() const { return std::string_view(data_, L); }
  // The field without its trailing blanks (and NULs).
  std::string_view trimmed() const {
    std::string_view v = view();
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    return v;
  }
  // Stores text left-justified, cut to L characters, padded with blanks.
  void assign(std::string_view text) {
    for (int i = 0; i < L; ++i) data_[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
  }
};

}  // namespace korvu
