#pragma once
// Every value the game keeps between launches, under its one spelling of the key, its kind and
// its value when never written. Each operation reads or writes the installed store at once;
// nothing is cached here. A few screens keep key families of their own directly in the store:
// "claim1".."claim7" (achievements), "GetWatchVideo"+n (video-reward ladder), "PolicyAgreed"
// (privacy consent), "LastReward" and "LastRewardTime" (daily-reward calendar).

#include <string>

#include "platform/prefs.h"

namespace ark {

class PrefsManager {
 public:
  static constexpr const char* coinsEarned = "COINSEARNED";
  static constexpr const char* FuelCapacity = "FuelCapacity";
  static constexpr const char* selectedPlayer = "SELECTEDPlayer";
  static constexpr const char* selectedPlayerDirt = "SELECTEDPlayerDirt";
  static constexpr const char* UnlockLastjeep = "UnlockLastjeep";
  static constexpr const char* CurrentLevel = "CURRENT_LEVEL";
  static constexpr const char* UnlockedLevel = "UNLOCKED_LEVEL";
  static constexpr const char* unlockLevelSnow = "UNLOCKLEVELSNOW";
  static constexpr const char* unlockLevelDesert = "UNLOCKLEVELDESERT";
  static constexpr const char* gameMode = "Mode";
  static constexpr const char* Modes = "selectMode";
  static constexpr const char* ComeForLevels = "ComeForLevelsSelection";
  static constexpr const char* ComeForModeSelection = "ComeForModeSelection";
  static constexpr const char* gameQuality = "Quality";
  static constexpr const char* controlls = "Controls";
  static constexpr const char* minimapNorthUp = "MinimapNorthUp";
  static constexpr const char* Sounds = "sounds";
  static constexpr const char* PrivacyPolicy = "policy";

  /// The coin wallet.
  static int GetCoinsValue();
  static void SetCoinsValue(int coins);

  /// Fuel in the tank, shared by every vehicle; 100 when never written.
  static float GetFuel();
  static void SetFuel(float fuel);

  /// The chosen vehicle's number.
  static int GetSelectedPlayerValue();
  static void SetSelectedPlayerValue(int vehicle);
  /// Position of the vehicle last chosen in the desert environment's list.
  static int GetDirtSelectedPlayerValue();
  static void SetDirtSelectedPlayerValue(int position);

  /// Ownership of vehicle n ("player"+n, 1 = owned).
  static int GetPlayerState(int vehicle);
  /// Writes the ownership, then makes the vehicle the most recently acquired one, whatever
  /// the value.
  static void SetPlayerState(int vehicle, int state);
  /// The vehicle acquired most recently.
  static int GetLastJeepUnlock();
  static void SetLastJeepUnlock(int vehicle);

  /// The challenge level to play, counted from 1.
  static int GetCurrentLevel();
  static void SetCurrentLevel(int level);

  /// Highest unlocked level of the base environment. The two pairs share one key and differ
  /// only in the value before it is first written: 1 through LevelLocking, 0 through
  /// LockedLevel.
  static int GetLevelLocking();
  static void SetLevelLocking(int level);
  static int GetLockedLevel();
  static void SetLockedLevel(int level);
  /// Highest unlocked level inside the snow and the desert environment.
  static int GetSnowLevelLocking();
  static void SetSnowLevelLocking(int level);
  static int GetDesertLevelLocking();
  static void SetDesertLevelLocking(int level);

  /// "free" or "challange"; every text other than "free" means challenge.
  static std::string GetGameMode();
  static void SetGameMode(const std::string& mode);
  /// Challenge environment: 0 base, 1 snow (when never written), 2 desert.
  static int GetLevelMode();
  static void SetLevelMode(int environment);

  /// 1 = the menu opens on the level list.
  static int GetComeForLevelSelection();
  static void SetComeForLevelSelection(int flag);
  /// 1 = the main menu opens on the mode choice.
  static int GetComeForModeSelection();
  static void SetComeForModeSelection(int flag);

  static int GetGameQuality();
  static void SetGameQuality(int quality);
  /// Driving controls: 0 arrow buttons, 1 steering wheel, 2 tilt, 3 joystick.
  static int GetControlls();
  static void SetControlls(int controls);
  /// The minimap: 0 turns with what the player steers, 1 keeps north up; 0 when never written.
  static int GetMinimapNorthUp();
  static void SetMinimapNorthUp(int north_up);
  /// Master volume, 0 to 1.
  static float GetSound();
  static void SetSound(float volume);
  static int GetPrivacyPolicy();
  static void SetPrivacyPolicy(int accepted);

  /// Wipes every stored value, the screens' own keys included.
  static void DeleteAll();
};

}  // namespace ark
