#pragma once

#include <deque>
#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/time.h"

namespace ark {

class CarController;
class GameObject;
class HelicopterCamera;
class Image;
class Text;
class Transform;
class WalkerCamera;

/// The gameplay scene's screens and the level flow between tasks: the objective typewriter,
/// the switch between walking, driving and flying, fuel, pause, complete, fail and the loads
/// that leave the level.
class UiManagetObjective : public Component {
 public:
  Handle<GameObject> ObjectivePannel;
  Handle<GameObject> Pause;
  Handle<GameObject> Fail;
  Handle<GameObject> Complete;
  Handle<GameObject> Loading;
  Handle<GameObject> OutOfFuel;
  Handle<GameObject> error;  ///< the not-enough-coins notice
  Handle<Text> ObjectiveText;
  Handle<Text> ObjectiveTitle;  ///< the card's heading: the briefing's or the task's number
  Handle<Text> TaskLine;        ///< the current task's statement, on screen while it runs
  Handle<Text> ObjectiveKeys;   ///< the keys of what the player steers now, on the card
  std::string DriveKeys;
  std::string WalkKeys;
  std::string FlyKeys;
  /// The registered HUD; cleared when it goes.
  static UiManagetObjective* instance;
  /// A level number below it is played by Next; any other goes home. The gameplay scene sets it
  /// from its level list.
  int TotalLevels = 0;
  Handle<Image> fuelBar;
  Handle<GameObject> DriveControls;  ///< carries the canvas group that hides the controls
  Handle<GameObject> Car_camera;
  Handle<GameObject> ThirdPersonControl;
  Handle<GameObject> HeliControl;
  Handle<WalkerCamera> walkerCamera;
  Handle<HelicopterCamera> HeliCam;
  AudioClip ticksound;
  std::string statment;                     ///< shown when play continues after a stage break
  std::string statmentTitle = "OBJECTIVE";  ///< its card's heading

  /// Registers `instance`, hooks the fuel reports, starts the gameplay music.
  void Awake() override;
  /// Sends the analytics Start event.
  void Start() override;
  void OnDestroy() override;

  /// Opens the objective panel and types `text` with the game paused. While the panel is
  /// already open the text waits its turn and comes up when the player closes the current one.
  void ShowObjective(std::string text);
  /// The same under the heading `title`, for a task: its statement also becomes the task
  /// line that stays on the HUD while the task runs; the card shows `keys` (empty: the keys
  /// of what the player steers now).
  void ShowTask(std::string text, std::string title, std::string keys = {});
  /// The keys the task `objective` is played with: a parking place is driven to, a
  /// checkpoint flown to, anything else walked to; empty when it has no goal.
  std::string KeysFor(const GameObject& objective) const;
  /// Closes the panel (or moves on to the next waiting text) and resumes the game.
  void HideObjectivePannel();
  /// True while the typewriter is still writing the panel's text.
  bool typing() const { return typing_; }
  /// Writes the rest of the panel's text at once; the panel stays open.
  void FinishTyping();
  void ShowComplete();
  void ShowFail();
  /// Each control switch also points the minimap at what the player now steers.
  void ChangeControlToTps(Transform& target);
  void ChangeControlToDrive();
  void ChangeControlToHeli(Transform& target);
  void HideGamePlay();
  void ShowGamePlay();
  /// Fuel gauge; an empty tank opens the out-of-fuel panel.
  void FillFuelbar(float fraction);
  /// Refill for 1000 coins (more than 1000 needed).
  void FillFuelTank();
  /// Refill earned by a video.
  void FullTankWithVideo();
  void OffError();
  void ShowPause();
  void Resume();
  void Restart();
  void Home();
  /// Continues after the complete screen: home when the level is done, else the next stage.
  void NextObjective();
  void offLoading();
  void Next();
  void SetTimeScale(float scale);
  /// The typewriter: one character every 0.025 s of real time, a tick after each.
  Task TextSteps(std::string text);

 private:
  void SetControlsAlpha(float alpha);
  void ShowKeys(const std::string& keys);
  static void PointMinimapAt(GameObject* steered);
  /// The vehicle controller of the player's vehicle; nullptr, with an error line, when none.
  CarController* PlayerCar() const;

  struct Card {
    std::string title;
    std::string text;
    std::string keys;  // empty: the keys shown stay as they are
  };
  void OpenCard(Card card);
  void StartCard(Card card);

  std::deque<Card> waiting_;  // cards asked for while the panel was open
  int typewriter_ = 0;        // the typewriter started last; older ones stop
  bool typing_ = false;
  std::string typed_text_;  // the whole text the typewriter is writing
};

}  // namespace ark
