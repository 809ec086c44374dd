/*
 * Checks a minimap made of a camera that renders into an image and a marker laid over that image.
 * The fixture builds the image, the marker and a player object, and keeps preferences in a store
 * inside a temporary directory. Tests move the player with Place(), which also steps the world
 * once, and then compare the camera's pose, the marker's anchors and its heading with the player's
 * position and yaw.
 */
#include <gtest/gtest.h>

#include "engine/store/sqlite_store.h"
#include "platform/minimap.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Install(&store);
    map_image.AddComponent<RectTransform>();
    map_image.AddComponent<Image>();
    GameObject& arrow = world.CreateObject("Marker", &map_image.transform());
    marker = &arrow.AddComponent<RectTransform>();
    map = &map_image.AddComponent<MapCanvasController>();
    map->marker = marker;
    map->SetPlayer(&player);
  }
  void Place(Vec3 at, float yaw) {
    player.transform().SetPosition(at);
    player.transform().SetEulerAngles({0, yaw, 0});
    // The step lets the map react to the new pose; without it the checks would read the state from
    // before the move.
    world.Step(0.02f);
  }

  // Runs before the fixture's members are destroyed, so the preferences let go of the store while
  // it still exists.
  void TearDown() override { PlayerPrefs::Install(nullptr); }

  // Declared before the store, which takes its path, and therefore destroyed after it.
  TempDir dir;
  SqliteStore store{dir.path()};
  World world;
  GameObject& map_image = world.CreateObject("Minimap");
  GameObject& player = world.CreateObject("Truck");
  MapCanvasController* map = nullptr;
  RectTransform* marker = nullptr;
};

TEST_F(MinimapTest, CameraRendersIntoTheMapImageAndFollowsThePlayer) {
  Camera* camera = map->mapCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->targetTexture, map_image.GetComponent<Image>()->texture);
  EXPECT_FALSE(camera->targetTexture.empty());
  EXPECT_NE(Camera::Main(world), camera);  // never taken for the screen's camera

  Place({40, 2, -15}, 90);
  const Vec3 at = camera->transform().position();
  EXPECT_FLOAT_EQ(at.x, 40);
  EXPECT_FLOAT_EQ(at.z, -15);
  EXPECT_GT(at.y, 2);
  // A dot product above 0.9999 allows the camera to tilt less than about 0.8 degrees from straight
  // down.
  EXPECT_GT(glm::dot(camera->transform().forward(), Vec3(0, -1, 0)), 0.9999f);
  EXPECT_NEAR(marker->anchorMin.x, 0.5f, 1e-4f);
  EXPECT_NEAR(marker->anchorMin.y, 0.5f, 1e-4f);
  EXPECT_NEAR(map->markerHeading(), 90, 1e-3f);
}

struct MarkerCase {
  Vec3 position;
  float yaw;
  Vec2 expected_anchor;  // fraction of the map image
  float expected_heading;
};

TEST_F(MinimapTest, MarkerFollowsPositionAndYawOverAFixedMap) {
  map->followPlayer = false;
  map->viewSize = 50;
  Camera& camera = *map->mapCamera;
  // An orthographic size of 50 is half the view, so the map spans 100 m centred on the origin. A
  // player at x 25, z -25 lands at 0.5 + 25/100 = 0.75 and 0.5 - 25/100 = 0.25.
  camera.orthographicSize = 50;
  camera.transform().SetPositionAndRotation({0, 100, 0}, EulerToQuat({90, 0, 0}));
  // Yaw 200 is expected as 200 - 360 = -160, since headings past a half turn come back negative.
  // At x 500 the plain fraction would be 5.5, which is held at 1.
  const MarkerCase cases[] = {
      {{0, 0, 0}, 0, {0.5f, 0.5f}, 0},
      {{25, 0, -25}, 90, {0.75f, 0.25f}, 90},
      {{-50, 3, 50}, 200, {0, 1}, -160},
      {{500, 0, 0}, 0, {1, 0.5f}, 0},  // off the map: held at its edge
  };
  for (const MarkerCase& c : cases) {
    Place(c.position, c.yaw);
    EXPECT_NEAR(marker->anchorMin.x, c.expected_anchor.x, 1e-3f);
    EXPECT_NEAR(marker->anchorMin.y, c.expected_anchor.y, 1e-3f);
    EXPECT_EQ(marker->anchorMax, marker->anchorMin);
    EXPECT_NEAR(map->markerHeading(), c.expected_heading, 1e-3f);
    const Quat turned = marker->transform().localRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(turned, EulerToQuat({0, 0, -c.expected_heading}))), 1, 1e-4f);
  }
}

TEST_F(MinimapTest, MapTurnedWithThePlayerKeepsTheMarkerHeadingUp) {
  map->rotateWithPlayer = true;
  Place({5, 0, 5}, 135);
  EXPECT_NEAR(map->markerHeading(), 0, 1e-3f);
  const Vec3 top = map->mapCamera->transform().up();
  // The top of the map image must point where the player faces, which is why the marker's own
  // heading stays 0.
  EXPECT_GT(glm::dot(top, player.transform().forward()), 0.9999f);

  // rotateWithPlayer is still true, so this shows that the stored setting wins over the field: the
  // same yaw of 135 now turns the marker instead of the map.
  PlayerPrefs::SetInt(map->northUpKey, 1);  // the player's setting: north stays up
  Place({5, 0, 5}, 135);
  EXPECT_GT(map->mapCamera->transform().up().z, 0.9999f);
  EXPECT_NEAR(map->markerHeading(), 135, 1e-3f);
}

}  // namespace
}  // namespace ark
