/*
 * Exit for failed bounds checks in the array templates; the message quotes the 1-based index, not
 * the offset.
 */
#include "engine/model/array.h"

namespace korvu::detail {

void throw_index_error(long long index, int extent) {
  throw input_error("the input needs an array element " + std::to_string(index) +
                    " outside the storage of 1 to " + std::to_string(extent) + " elements");
}

}  // namespace korvu::detail
