#pragma once

#include <string>

namespace ark {

/// One day's prize of the daily-reward calendar.
struct Reward {
  std::string unit;            ///< what the amount counts, shown after it
  int reward = 0;              ///< the amount; below 2 the panel shows the day as a vehicle day
  std::string sprite;          ///< picture of the prize
  std::string successMessage;  ///< shown when the prize is claimed
};

template <class R>
struct RecordTraits;
template <class R>
class RecordBuilder;

/// Prizes are written in scene files as {"unit": ..., "reward": ..., "sprite": ...,
/// "successMessage": ...}.
template <>
struct RecordTraits<Reward> {
  static void Describe(RecordBuilder<Reward>& r);
};

}  // namespace ark
