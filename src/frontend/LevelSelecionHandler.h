#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// The level-selection canvas: its mode panel (free mode and the three environments), one
/// level list per environment, the environment locks and the start of free mode.
class LevelSelecionHandler : public Component {
 public:
  std::vector<Handle<GameObject>> Levels;  ///< level lists by level mode: base, snow, desert
  Handle<GameObject> Modes;                ///< the mode panel
  Handle<GameObject> Desertmode;           ///< desert control; child 0 is its lock overlay
  Handle<GameObject> snowmode;             ///< snow control; child 0 is its lock overlay
  Handle<GameObject> loading;              ///< loading panel with a SceneLoader

  void OnEnable() override;

  void FreeMode();
  void ChallangeMode(int modselect);
  void ModeSelected(int modselect);
  void UnlockModes();
  /// Bound after the controls that open the canvas from the showroom or the snow choice, so
  /// the environment is not asked twice: in free mode it starts free play, otherwise it shows
  /// the stored environment's level list instead of the mode panel.
  void ShowChosenLevels();

 private:
  int StoredListIndex() const;
  void ShowOnlyList(int mode);
  void ShowList(int mode, bool active);
  void HideLock(const Handle<GameObject>& control, const char* field);
};

}  // namespace ark
