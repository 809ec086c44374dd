#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Image;

/// Grows a fill bar at 60 % per second of game time up to `endpoint`. The bar's first child
/// holds the filled image.
class filled : public Component {
 public:
  float stratpoint = 0;  ///< progress [Units: %]
  float endpoint = 50;   ///< target [Units: %]
  Handle<Image> image;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Restarts the bar from empty toward `target` percent.
  void SetEndpoint(int target);

 private:
  void SetFill(float amount) const;
};

}  // namespace ark
