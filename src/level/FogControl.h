#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Camera;
class UnderWaterFog;

/// Switches the underwater fog on while its camera is at or below the water surface and fades
/// it out above it.
class FogControl : public Component {
 public:
  float FadeSpeed = 10;  ///< divides the frame time as `Rate` grows; also caps `Rate`
  float Rate = 1;        ///< blend factor of the fog's opacity per frame
  Handle<UnderWaterFog> fog;
  Handle<Camera> cam;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// Takes the camera and fog of its own object where unset; clears the fog above water.
  void init();

 private:
  void Dive(UnderWaterFog& effect) const;
  void Surface(UnderWaterFog& effect) const;
};

}  // namespace ark
