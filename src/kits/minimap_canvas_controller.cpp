// The minimap: a render-to-texture camera above the player and a marker on the map image.

#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/minimap.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {

void MapCanvasController::Awake() {
  if (!mapCamera) CreateCamera();
  // A camera set in the scene keeps the texture it names; one that names none takes ours.
  if (mapCamera->targetTexture.empty()) mapCamera->targetTexture = textureName;
  if (auto* image = gameObject().GetComponent<Image>()) image->texture = mapCamera->targetTexture;
}

void MapCanvasController::CreateCamera() {
  GameObject& object = world().CreateObject("Minimap Camera", &transform());
  auto& camera = object.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = viewSize;
  camera.nearClipPlane = 1;
  camera.farClipPlane = cameraHeight * 4;
  camera.backgroundColor = backgroundColor;
  camera.cullingMask = cullingMask;
  camera.depth = -10;  // drawn before the screen cameras that show its texture
  camera.targetTexture = textureName;
  mapCamera = &camera;
}

void MapCanvasController::LateUpdate() {
  const GameObject* followed = player.get();
  if (!followed) return;
  const Transform& t = followed->transform();
  const bool turns = rotateWithPlayer && PlayerPrefs::GetInt(northUpKey, 0) == 0;
  if (followPlayer) PlaceCamera(t, turns ? walker::YawOf(t.forward()) : 0);
  const Camera* camera = mapCamera.get();
  PlaceMarker(t, camera ? walker::YawOf(camera->transform().up()) : 0);
}

void MapCanvasController::PlaceCamera(const Transform& followed, float map_yaw) const {
  Camera* camera = mapCamera.get();
  if (!camera) return;
  camera->orthographicSize = viewSize;
  // Pitch 90 looks straight down with +Z at the top of the map; the yaw turns the map.
  camera->transform().SetPositionAndRotation(followed.position() + kVecUp * cameraHeight,
                                             EulerToQuat({90, map_yaw, 0}));
}

void MapCanvasController::PlaceMarker(const Transform& followed, float map_yaw) {
  marker_heading_ = walker::DeltaAngle(map_yaw, walker::YawOf(followed.forward(), map_yaw));
  RectTransform* mark = marker.get();
  const Camera* camera = mapCamera.get();
  if (!mark || !camera) return;
  const Vec3 at = camera->WorldToViewportPoint(followed.position(), camera->Aspect(1, 1));
  // Anchored at the player's fraction of the map, so the marker needs no pixel sizes.
  const Vec2 point{Clamp01(at.x), Clamp01(at.y)};
  mark->anchorMin = mark->anchorMax = point;
  mark->anchoredPosition = Vec2(0);
  // Screen rotation is counter-clockwise about the view axis; a heading turns clockwise.
  mark->transform().SetLocalEulerAngles({0, 0, -marker_heading_});
}

ARK_REGISTER_COMPONENT(MapCanvasController, {
  t.Field("player", &MapCanvasController::player);
  t.Field("mapCamera", &MapCanvasController::mapCamera);
  t.Field("marker", &MapCanvasController::marker);
  t.Field("textureName", &MapCanvasController::textureName);
  t.Field("viewSize", &MapCanvasController::viewSize);
  t.Field("cameraHeight", &MapCanvasController::cameraHeight);
  t.Field("followPlayer", &MapCanvasController::followPlayer);
  t.Field("rotateWithPlayer", &MapCanvasController::rotateWithPlayer);
  t.Field("northUpKey", &MapCanvasController::northUpKey);
  t.Field("cullingMask", &MapCanvasController::cullingMask);
  t.Field("backgroundColor", &MapCanvasController::backgroundColor);
  t.Op("SetPlayer", &MapCanvasController::SetPlayer);
})

}  // namespace ark
