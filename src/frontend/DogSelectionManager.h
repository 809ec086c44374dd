#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "state/Specification.h"

namespace ark {

class FollowCamera;
class GameObject;
class Text;

/// The menu's vehicle showroom and the switching between its three canvases (main menu,
/// vehicle selection, level selection). Browses the whole vehicle set by number, or the desert
/// list by position when the desert environment is stored; buys a locked vehicle with coins;
/// from a level button stores the level and loads the gameplay scene.
class DogSelectionManager : public Component {
 public:
  /// The running vehicle screen, registered at start.
  static DogSelectionManager* instance;

  std::vector<Specification> SpecificationValue;     ///< per vehicle, its rating percentages
  std::vector<Handle<GameObject>> sp_bar;            ///< rating bars, each with a `filled`
  std::vector<int> Prices;                           ///< per vehicle, in coins
  int selectedDogValue = 0;                          ///< main-list browsing position
  std::vector<Handle<GameObject>> selectedDogArray;  ///< per vehicle, its showroom model
  Handle<GameObject> nextBtn;
  Handle<GameObject> backBtn;
  Handle<GameObject> nextDirt;
  Handle<GameObject> beckDirt;
  Handle<GameObject> dogSelectionCanvas;
  Handle<GameObject> menuCanvas;
  Handle<GameObject> levelSelectionCanvas;
  Handle<GameObject> lockSprite;
  Handle<GameObject> LOADING;  ///< loading panel with a SceneLoader
  Handle<GameObject> Play;
  Handle<GameObject> notCash;  ///< not-enough-coins panel
  Handle<GameObject> successPannel;
  Handle<GameObject> unlockPlayerButton;
  Handle<GameObject> DirtNextBack;
  Handle<GameObject> MainNextBack;
  Handle<Text> coinText;
  Handle<Text> ls_cointext;
  Handle<Text> PriceText;  ///< its parent object is the price tag
  int ActiveDog = 1;       ///< the vehicle shown now
  Handle<GameObject> Env;
  Handle<GameObject> CurrentEnv;
  std::vector<int> DirtModeVehicle;  ///< the desert list: vehicle numbers in browsing order
  Handle<FollowCamera> MainCamera;
  int selectedDirtCar = 0;  ///< desert-list browsing position
  Handle<GameObject> CurrentPlayer;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RedirectToDogSelection();
  void BackToMainCanvas();
  void Ps_PlayEvent();
  void SelectDogPlay();
  void BackFromLevelScreen();

  void OnNextPressed();
  void OnBackPressed();
  void OnNextDirt();
  void OnPreviousDirt();
  void ShowDog(int val);
  void SetTarget();

  void UnlockSelectedDog();
  void UnlockDog(int dogVal);
  void Success_purchase();
  void Offsuccess();
  void OffNoCash();
  void GiveVideoReward();

  void SetLevelValue(int lValue);
  void LoadGamePlay();
  void ForTutorialPlay();

 private:
  void Show(const Handle<GameObject>& target, const char* field, bool active) const;
  int VehicleCount() const { return static_cast<int>(selectedDogArray.size()); }
  bool Owned(int vehicle) const;
  /// `vehicle` when it is a vehicle of the showroom, else 0 with an error naming `source`.
  int KnownVehicle(int vehicle, const char* source) const;
  void EnterDesertList();
  void ShowMainList(int vehicle);
  void ShowDesertPosition();
  void ShowOwnedControls(bool owned);
  void SetAnimation(GameObject& model, bool in) const;
  void UpdateBars(int vehicle);
  void ShowMessage(const char* text);
  void ShowCoins();
};

}  // namespace ark
