/*
 * Animates a coin figure counting up as a coroutine that sounds a tick, shows the new figure and
 * waits, once per step.
 */
#include "level/CoinRows.h"

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/text.h"

namespace ark {

// `steps` must not be 0. The coroutine uses this object and `running` across its waits, so both
// must outlive it.
Task CoinRows::Count(std::size_t row, int amount, int steps, int& running) const {
  const int step = amount / steps;
  running = 0;
  for (int i = 0; i < steps; ++i) {
    Tick();
    running += step;
    Show(row, running);
    co_await Seconds{rate};
  }
  // Integer division drops a rest: 107 in 10 steps counts by 10 to 100, and the last 7 are added
  // here. An amount below `steps` shows 0 until this line.
  running += amount - step * steps;
  Show(row, running);
  if (AudioSource* playing = source.get()) playing->Stop();
}

void CoinRows::Show(std::size_t row, long long value) const {
  Text* label = row < labels.size() ? labels[row].get() : nullptr;
  if (!label) {
    counter.LogError("rewradMoneyText has no label " + std::to_string(row) + "; the figure " +
                     std::to_string(value) + " is not shown");
    return;
  }
  label->text = std::to_string(value);
}

void CoinRows::Tick() const {
  if (AudioSource* playing = source.get())
    playing->PlayOneShot(tick);
  else
    counter.LogError("coinsSource is not set; the count runs without its tick");
}

}  // namespace ark
