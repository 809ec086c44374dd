#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;
class Slider;
class Text;

/// The menu scene's main controller: restores volume, graphics quality and control scheme at
/// start, shows the wallet, runs the settings panel, the quit dialog, the store links and the
/// mode choice that hands over to the vehicle screen, and grants the daily prizes.
class MainMenuManager : public Component {
 public:
  Handle<GameObject> soundOn;   ///< shown while the sound is off (the unmute control)
  Handle<GameObject> soundOff;  ///< shown while the sound is on (the mute control)
  Handle<GameObject> ExitDialog;
  Handle<GameObject> settingPannel;
  Handle<GameObject> Modes;     ///< environment choice
  Handle<GameObject> rewarded;  ///< reward message; its first child carries the text
  Handle<Slider> volume_value;  ///< master volume, 0..1
  Handle<Text> CoinText;
  Handle<GameObject> lMark;
  Handle<GameObject> MMark;
  Handle<GameObject> HMark;
  Handle<GameObject> arrow;
  Handle<GameObject> stering;
  Handle<GameObject> tild;
  Handle<GameObject> turningMark;    ///< the minimap turns with what the player steers
  Handle<GameObject> northUpMark;    ///< the minimap keeps north up
  Handle<GameObject> ModeSelection;  ///< free or challenge
  bool isStart = false;  ///< true while the stored settings are applied at start: no clicks

  /// While enabled, every day claimed in the daily-reward calendar is granted by Claim.
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void ShowSettingsPanel();
  void BackfromSettingPannel();
  void SetGraphicQuality(int value);
  void SetControlls(int value);
  /// 1 keeps the minimap north up, 0 turns it with what the player steers.
  void SetMinimapNorthUp(int value);
  void SettingVolume();
  void MuteEvent();
  void UnMuteEvent();

  void QuitBtnEvent();
  void No();
  void Yes();

  void MoreGamesEvent();
  void RateUsButtonEvent();
  void AcceptPolicy();
  void Event_Privacy();
  void Event_VisitWebsite();

  void ShowModeSelection();
  void PlayButtonClick();
  void CloseAds(GameObject* objectHide);
  void PlayOneShot();
  void ClickSound();
  void ButtonSound();

  /// Grants the prize of daily-reward day `Day` (1..7); any other day grants nothing.
  void Claim(int Day);
  void RewardedToUser();
  void offitagain();

  void FreeMode();
  void ChallangeMode(int modselect);
  void ModeSelected(int modselect);

 private:
  void ApplyStoredSettings();
  void Show(const Handle<GameObject>& target, const char* field, bool active) const;
  void SetSoundSources(bool enabled) const;
  void ShowMarks(int value, int first, int second, int third, const Handle<GameObject>& a,
                 const Handle<GameObject>& b, const Handle<GameObject>& c);
  void PlayMenuMusic() const;
};

}  // namespace ark
