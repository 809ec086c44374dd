#pragma once
// Camera helpers: a smooth follow camera and the underwater fog effect.
//
// UnderWaterFog draws as a full-screen tint: the renderer has no post-processing hook, so the
// component keeps an overlay canvas (a child object of its camera) holding one full-screen
// image in `fogColor`, shown while the component is enabled and drawn under the HUD's canvases.

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class Image;

/// Moves smoothly to `offset` from its target (world axes) and looks at the target.
class FollowCamera : public Component {
 public:
  Handle<GameObject> target;
  Vec3 offset{0, 2, -6};        ///< from the target [Units: m]
  Vec3 lookOffset{0, 0.5f, 0};  ///< point looked at, from the target [Units: m]
  float followSharpness = 5;    ///< [Units: 1/s] [Limit: > 0]
  float turnSharpness = 8;      ///< [Units: 1/s] [Limit: > 0]
  bool lookAtTarget = true;

  void LateUpdate() override;
};

class UnderWaterFog : public Component {
 public:
  Color fogColor{0.12f, 0.36f, 0.45f, 0.75f};  ///< alpha is the fog's opacity
  /// Water surface [Units: m, world y], for the code that fades the fog as the camera dips
  /// below it; the tint itself shows whatever `fogColor` says.
  float height = 0;
  int sortingOrder = -100;  ///< of the overlay canvas; HUD canvases (0 and up) stay on top

  /// The full-screen tint; nullptr until the component has woken.
  Image* overlay() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Show(bool shown) const;

  Handle<GameObject> overlay_;
};

}  // namespace ark
