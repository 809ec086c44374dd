#pragma once

#include <vector>

namespace ark {

/// One vehicle's ratings on the selection screen, one rating bar per entry.
struct Specification {
  std::vector<int> Values;
};

}  // namespace ark
