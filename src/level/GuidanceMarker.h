#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;
class Text;

/// Shows where the current task leads: `visual` (an arrow in the world, a dot on the minimap's
/// layer) hovers over the task's target — the loading bay, the parking place, the pen, the
/// cage or the drop point — and `distanceLabel` gives how far it is from what the player
/// steers. With no task or no target the visual is off and the label empty.
class GuidanceMarker : public Component {
 public:
  Handle<GameObject> visual;
  Handle<Text> distanceLabel;
  float hover = 3;        ///< above the target's origin [Units: m]
  float bob = 0.35f;      ///< up and down [Units: m]
  float bobSpeed = 2.5f;  ///< [Units: rad/s]
  float spin = 90;        ///< [Units: degrees/s]

  void LateUpdate() override;
  /// The object the current task leads to; nullptr when there is none.
  static GameObject* CurrentTarget();
  /// The goal of the objective `objective`: its parking place, else its bay or pen, else its
  /// switched-on checkpoint; nullptr when it has none.
  static GameObject* TargetIn(const GameObject& objective);

 private:
  void Show(GameObject* target);
};

}  // namespace ark
