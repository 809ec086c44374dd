/*
 * Maps each saved setting to a fixed key, a value type and a fallback used while the key is
 * absent. Setters pass values through without clamping or comparing, so keeping them in range is
 * the caller's job. Most pairs stand alone, but vehicle ownership also updates the last-acquired
 * record, and two pairs of level accessors share one key.
 */
#include "state/PrefsManager.h"

namespace ark {

int PrefsManager::GetCoinsValue() {
  return PlayerPrefs::GetInt(coinsEarned, 0);
}
void PrefsManager::SetCoinsValue(int coins) {
  PlayerPrefs::SetInt(coinsEarned, coins);
}

// The full tank of 100 applies only while the key is absent; a stored 0 reads back as 0, so an
// empty tank stays empty.
float PrefsManager::GetFuel() {
  return PlayerPrefs::GetFloat(FuelCapacity, 100.0f);
}
void PrefsManager::SetFuel(float fuel) {
  PlayerPrefs::SetFloat(FuelCapacity, fuel);
}

int PrefsManager::GetSelectedPlayerValue() {
  return PlayerPrefs::GetInt(selectedPlayer, 0);
}
void PrefsManager::SetSelectedPlayerValue(int vehicle) {
  PlayerPrefs::SetInt(selectedPlayer, vehicle);
}
int PrefsManager::GetDirtSelectedPlayerValue() {
  return PlayerPrefs::GetInt(selectedPlayerDirt, 0);
}
void PrefsManager::SetDirtSelectedPlayerValue(int position) {
  PlayerPrefs::SetInt(selectedPlayerDirt, position);
}

namespace {
// "player" + the decimal vehicle number, no padding: vehicle 12 is "player12".
std::string PlayerStateKey(int vehicle) {
  return "player" + std::to_string(vehicle);
}
}  // namespace

int PrefsManager::GetPlayerState(int vehicle) {
  return PlayerPrefs::GetInt(PlayerStateKey(vehicle), 0);
}
// SetPlayerState(12, 0) stores 0 under "player12" and still sets the last-acquired vehicle to 12,
// so writing a locked state moves that record too.
void PrefsManager::SetPlayerState(int vehicle, int state) {
  PlayerPrefs::SetInt(PlayerStateKey(vehicle), state);
  PlayerPrefs::SetInt(UnlockLastjeep, vehicle);
}
int PrefsManager::GetLastJeepUnlock() {
  return PlayerPrefs::GetInt(UnlockLastjeep, 0);
}
// Moves the record alone; the vehicle's ownership key is untouched.
void PrefsManager::SetLastJeepUnlock(int vehicle) {
  PlayerPrefs::SetInt(UnlockLastjeep, vehicle);
}

// The fallback 0 lies below the first level, 1, so it can't be mistaken for a chosen level.
int PrefsManager::GetCurrentLevel() {
  return PlayerPrefs::GetInt(CurrentLevel, 0);
}
void PrefsManager::SetCurrentLevel(int level) {
  PlayerPrefs::SetInt(CurrentLevel, level);
}

int PrefsManager::GetLevelLocking() {
  return PlayerPrefs::GetInt(UnlockedLevel, 1);
}
// Overwrites rather than keeping the maximum: writing 3 over a stored 5 lowers the progress, so
// callers replaying an old level must compare first.
void PrefsManager::SetLevelLocking(int level) {
  PlayerPrefs::SetInt(UnlockedLevel, level);
}
// On a fresh store this gives 0 while GetLevelLocking gives 1; after either setter writes 4, both
// give 4.
int PrefsManager::GetLockedLevel() {
  return PlayerPrefs::GetInt(UnlockedLevel, 0);
}
void PrefsManager::SetLockedLevel(int level) {
  PlayerPrefs::SetInt(UnlockedLevel, level);
}
int PrefsManager::GetSnowLevelLocking() {
  return PlayerPrefs::GetInt(unlockLevelSnow, 1);
}
void PrefsManager::SetSnowLevelLocking(int level) {
  PlayerPrefs::SetInt(unlockLevelSnow, level);
}
int PrefsManager::GetDesertLevelLocking() {
  return PlayerPrefs::GetInt(unlockLevelDesert, 1);
}
void PrefsManager::SetDesertLevelLocking(int level) {
  PlayerPrefs::SetInt(unlockLevelDesert, level);
}

std::string PrefsManager::GetGameMode() {
  return PlayerPrefs::GetString(gameMode, "free");
}
void PrefsManager::SetGameMode(const std::string& mode) {
  PlayerPrefs::SetString(gameMode, mode);
}
// The fallback is snow, so the base environment is reported only once 0 has been written.
int PrefsManager::GetLevelMode() {
  return PlayerPrefs::GetInt(Modes, 1);
}
void PrefsManager::SetLevelMode(int environment) {
  PlayerPrefs::SetInt(Modes, environment);
}

// Reading does not reset the flag; it stays 1 until a caller writes another value.
int PrefsManager::GetComeForLevelSelection() {
  return PlayerPrefs::GetInt(ComeForLevels, 0);
}
void PrefsManager::SetComeForLevelSelection(int flag) {
  PlayerPrefs::SetInt(ComeForLevels, flag);
}
int PrefsManager::GetComeForModeSelection() {
  return PlayerPrefs::GetInt(ComeForModeSelection, 0);
}
void PrefsManager::SetComeForModeSelection(int flag) {
  PlayerPrefs::SetInt(ComeForModeSelection, flag);
}

// The fallback 6 is the top of the 0..6 range that RenderSettings describes.
int PrefsManager::GetGameQuality() {
  return PlayerPrefs::GetInt(gameQuality, 6);
}
void PrefsManager::SetGameQuality(int quality) {
  PlayerPrefs::SetInt(gameQuality, quality);
}
int PrefsManager::GetControlls() {
  return PlayerPrefs::GetInt(controlls, 1);
}
void PrefsManager::SetControlls(int controls) {
  PlayerPrefs::SetInt(controlls, controls);
}
int PrefsManager::GetMinimapNorthUp() {
  return PlayerPrefs::GetInt(minimapNorthUp, 0);
}
void PrefsManager::SetMinimapNorthUp(int north_up) {
  PlayerPrefs::SetInt(minimapNorthUp, north_up);
}
float PrefsManager::GetSound() {
  return PlayerPrefs::GetFloat(Sounds, 1.0f);
}
void PrefsManager::SetSound(float volume) {
  PlayerPrefs::SetFloat(Sounds, volume);
}
int PrefsManager::GetPrivacyPolicy() {
  return PlayerPrefs::GetInt(PrivacyPolicy, 0);
}
void PrefsManager::SetPrivacyPolicy(int accepted) {
  PlayerPrefs::SetInt(PrivacyPolicy, accepted);
}

// Afterwards the getters give their fallbacks again: 0 coins, 100 fuel, and 0 as the state of each
// vehicle.
void PrefsManager::DeleteAll() {
  PlayerPrefs::DeleteAll();
}

}  // namespace ark
