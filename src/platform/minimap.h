#pragma once
// The minimap kit: a top-down orthographic camera over the player renders the roads (and the
// route line, a world-space LineRenderer) into a texture that an Image in a corner of the HUD
// shows; a marker on that image follows the player's position and heading.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class Camera;
class Image;
class RectTransform;

/// Sits on the HUD's map image (an Image with a RectTransform). Without `mapCamera` it
/// creates one, as a child object, when it wakes.
class MapCanvasController : public Component {
 public:
  Handle<GameObject> player;
  Handle<Camera> mapCamera;
  /// Child of the map image; placed at the player's point on the map and turned, about the
  /// screen's normal, by the player's heading on the map (its local rotation).
  Handle<RectTransform> marker;
  std::string textureName = "minimap";
  float viewSize = 60;            ///< half the height of the ground shown [Units: m] [Limit: > 0]
  float cameraHeight = 120;       ///< above the player [Units: m] [Limit: > 0]
  bool followPlayer = true;       ///< the camera keeps the player in the middle; else it stays
  bool rotateWithPlayer = false;  ///< with followPlayer: the map turns so the player heads up
  /// The player's setting: a stored int under this key, 1 keeps north up even where the map
  /// would turn; absent or 0 leaves `rotateWithPlayer` to decide.
  std::string northUpKey = "MinimapNorthUp";
  int cullingMask = -1;  ///< layers the created camera draws
  Color backgroundColor{0.36f, 0.55f, 0.32f, 1};

  void SetPlayer(GameObject* new_player) { player = new_player; }
  /// Heading of the marker on the map: degrees clockwise from the map's top.
  float markerHeading() const { return marker_heading_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void CreateCamera();
  void PlaceCamera(const Transform& followed, float map_yaw) const;
  void PlaceMarker(const Transform& followed, float map_yaw);

  float marker_heading_ = 0;
};

}  // namespace ark
