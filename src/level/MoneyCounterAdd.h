#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;
class Text;
struct CoinRows;

/// The coin counter of a result panel: credits the level reward once each time the panel opens,
/// then counts three figures up (extra coins, level reward, wallet), one tick per step, shows
/// the panel's buttons and freezes the game behind the panel.
class MoneyCounterAdd : public Component {
 public:
  int numOfiteration = 30;  ///< count steps of the row being counted; rewritten for every row
  float rate = 0.05f;       ///< between two steps [Units: s, game time]
  Handle<AudioSource> coinsSource;
  /// Row 0 the extra coins, row 1 the level reward, row 2 the wallet. [Limit: >= 3 labels]
  std::vector<Handle<Text>> rewradMoneyText;
  std::vector<int> addCointList;  ///< amounts still to count, in row order

 private:
  int tempMoney = 0;  // running figure of the row being counted

 public:
  Handle<GameObject> startsObj;  ///< star display shown 0.5 s after opening; may be empty
  Handle<GameObject> AllButton;  ///< the panel's buttons, shown when the count ends
  Handle<GameObject> DoubleRewardBtn;
  AudioClip coinsCountSound;

 private:
  int reward = 0;  // this result's level reward; negative on the fail panel below 800

 public:
  bool isFail = false;  ///< the fail panel's counter: the level reward less 800

  /// Credits the wallet and starts the count 0.5 s later.
  void OnEnable() override;
  /// Shows the star display.
  void StartOn();
  /// Starts the count.
  void ScoreCounter();
  /// The count: each amount of `addCointList` in 3 (row 0) or 30 steps `rate` seconds apart.
  Task AddCoins();
  /// A watched video credits the level reward a second time.
  void DoubleReward();

 private:
  int LevelReward() const;
  CoinRows Rows();
  void SetShown(const Handle<GameObject>& object, const char* field, bool shown) const;

  bool doubled_ = false;  // the video reward was credited during this opening
};

}  // namespace ark
