#pragma once
// The count shared by the two coin counters: one row of labels counted up in equal steps, a
// tick sound each step, the rest added at the end.

#include <cstddef>
#include <vector>

#include "platform/audio.h"
#include "platform/handle.h"
#include "platform/time.h"

namespace ark {

class Component;
class Text;

/// What one counter counts with; the references stay the counter's own fields.
struct CoinRows {
  Component& counter;
  const Handle<AudioSource>& source;
  const AudioClip& tick;
  const std::vector<Handle<Text>>& labels;
  const float& rate;  ///< between two steps [Units: s, game time]

  /// Counts `amount` into label `row` in `steps` steps, keeping the running figure in
  /// `running`; the source is stopped at the end, cutting a tick still sounding.
  Task Count(std::size_t row, int amount, int steps, int& running) const;
  /// Label `row` shows `value`; a missing label is reported.
  void Show(std::size_t row, long long value) const;

 private:
  void Tick() const;
};

}  // namespace ark
