#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;
class Text;

/// The level-complete panel: unlocks the next level of the current environment, plays the
/// jingle, shows the wallet and leaves the level through Next, Replay or Home.
class LevelCompleteScript : public Component {
 public:
  Handle<Text> allcoin;  ///< shows the wallet
  Handle<Text> freecoin;
  Handle<Text> rewardtext;
  Handle<Text> timetocompleteLevel;
  Handle<GameObject> LOADING;     ///< overlay shown while the next scene loads
  Handle<GameObject> nextbutton;  ///< hidden from the last level on
  Handle<GameObject> starobj;     ///< star display, destroyed when the player leaves
  Handle<AudioSource> audio;      ///< a gameplay sound removed when the panel opens

  void OnEnable() override;

  /// Loads the next level, or the menu's mode choice after the snow environment's last level.
  void NextButtonEvent();
  /// Loads the same level again.
  void ReplayButtonEvent();
  /// Returns to the menu.
  void RedirectHome();

 private:
  void UnlockNextLevel() const;
  void LeavePanel();
  void Click() const;
};

}  // namespace ark
