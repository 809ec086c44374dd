#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Text;
struct CoinRows;

/// Counts a single coin amount up on a congratulation panel, one tick sound per step.
class MoneyCounterAuto : public Component {
 public:
  int numOfiteration = 1;  ///< count steps [Limit: >= 1]
  float rate = 0.05f;      ///< between two steps [Units: s, game time]
  Handle<AudioSource> coinsSource;
  std::vector<Handle<Text>> rewradMoneyText;  ///< row 0 shows the amount
  std::vector<int> addCointList;              ///< amounts still to count
  AudioClip coinsCountSound;
  int reward = 0;  ///< the amount being shown

  /// Shows 0 and counts `value` up from 0.2 s later; the wallet is left alone.
  void UpdateScore(int value);
  /// Starts the count.
  void ScoreCounter();
  /// The count: each amount in `addCointList` in `numOfiteration` steps `rate` seconds apart.
  Task AddCoins();

 private:
  int StepCount() const;
  CoinRows Rows();

  int tempMoney = 0;
};

}  // namespace ark
