#pragma once

#include <vector>

namespace ark {

/// One vehicle's ratings on the selection screen, one rating bar per entry.
struct Specification {
  std::vector<int> Values;
};

template <class R>
struct RecordTraits;
template <class R>
class RecordBuilder;

/// Written in scene files as {"Values": [80, 45, 60]}.
template <>
struct RecordTraits<Specification> {
  static void Describe(RecordBuilder<Specification>& r);
};

}  // namespace ark
