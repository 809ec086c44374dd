// Generated meshes, camera projection and what the renderer gathers, without a window.

#include "engine/render/render_mesh.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_frame.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Each triangle is checked through its first vertex: that normal must point the same way as the
// line from the mesh centre to the triangle's centroid. The test holds only for convex shapes,
// where every face looks away from the centre, so a concave model must not join this list. The
// order of the indices is not looked at.
TEST(GeneratedMeshes, ConvexPrimitivesFaceOutward) {
  for (const char* name : {"box", "sphere", "cylinder", "capsule"}) {
    const MeshData* mesh = FindMesh(name);
    ASSERT_NE(mesh, nullptr) << name;
    // A remainder here would make the loop below read past the end of the index list, hence the
    // ASSERT.
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const Vec3 centroid = (a.position + mesh->vertices[mesh->indices[i + 1]].position +
                             mesh->vertices[mesh->indices[i + 2]].position) /
                            3.0f;
      EXPECT_GT(glm::dot(a.normal, centroid - mesh->center()), 0) << name << " triangle " << i / 3;
    }
  }
  // A unit box has its corners at 0.5 on each axis, so the radius is sqrt(3 * 0.25) = sqrt(0.75),
  // about 0.866.
  EXPECT_NEAR(FindMesh("box")->radius, std::sqrt(0.75f), 1e-5f);
  EXPECT_NEAR(FindMesh("cylinder")->boundsMax.y, 1.0f, 1e-5f);
}

TEST(GeneratedMeshes, ModelsStandOnTheGroundFacingForwardWithLighterFarVersions) {
  for (const char* name : {"dog", "cow", "sheep", "camel", "truck", "car", "bus", "motorbike",
                           "helicopter", "cage", "tree", "house"}) {
    const MeshData* near = FindMesh(name);
    const MeshData* far = FindMesh(name, true);
    ASSERT_NE(near, nullptr) << name;
    EXPECT_NEAR(near->boundsMin.y, 0, 0.02f) << name;
    // Equal counts pass, so a model may be as heavy far away as it is near. The truck is held to
    // more below: its far version needs fewer than half the indices.
    EXPECT_LE(far->indices.size(), near->indices.size()) << name;
  }
  const MeshData* truck = FindMesh("truck");
  // A truck more than twice as long in Z as it is wide in X lies along the Z axis.
  EXPECT_GT(truck->boundsMax.z - truck->boundsMin.z, 2 * (truck->boundsMax.x - truck->boundsMin.x));
  EXPECT_LT(FindMesh("truck", true)->indices.size(), truck->indices.size() / 2);
  EXPECT_EQ(FindMesh("tractor beam"), nullptr);
}

TEST(GeneratedMeshes, RoadFollowsItsPathAtItsWidth) {
  // The path runs 50 along +Z and then turns 45 degrees towards +X. With a width of 8 the edges
  // lie 4 to either side, so the first stretch reaches x = -4.
  const MeshData road = BuildRoad({{0, 0, 0}, {0, 0, 50}, {30, 0, 80}}, 8);
  ASSERT_FALSE(road.indices.empty());
  EXPECT_NEAR(road.boundsMin.x, -4, 1e-3f);
  // The last stretch heads along (0.707, 0.707) in X and Z, so its left edge ends 4 * 0.707 = 2.83
  // beyond the end point in Z, at about 82.83.
  EXPECT_NEAR(road.boundsMax.z, 80 + 4 * std::sqrt(0.5f), 0.05f);
  for (const MeshVertex& v : road.vertices) EXPECT_GT(v.normal.y, 0.99f);
  // One point gives no direction to build along, and the result is an empty mesh.
  EXPECT_TRUE(BuildRoad({{0, 0, 0}}, 8).indices.empty());
  // Paths that differ in a single coordinate need different keys.
  EXPECT_NE(RoadKey({{0, 0, 0}, {0, 0, 1}}, 8), RoadKey({{0, 0, 0}, {0, 0, 2}}, 8));
}

TEST(CameraProjection, PlusXIsOnTheRightAndPlusYOnTop) {
  World world;
  GameObject& o = world.CreateObject("camera");
  Camera& camera = o.AddComponent<Camera>();
  o.transform().SetPosition({0, 0, -10});
  const float aspect = camera.Aspect(1920, 1080);
  EXPECT_NEAR(aspect, 16.0f / 9.0f, 1e-5f);
  const Vec3 right = camera.WorldToViewportPoint({2, 0, 0}, aspect);
  const Vec3 up = camera.WorldToViewportPoint({0, 2, 0}, aspect);
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5f);
  EXPECT_GT(up.y, 0.5f);
  // The z of a viewport point is its distance in front of the camera: from -10 to 0 makes 10.
  // Points behind come out negative.
  EXPECT_NEAR(right.z, 10, 1e-4f);
  EXPECT_LT(camera.WorldToViewportPoint({0, 0, -20}, 1).z, 0);  // behind
  o.transform().SetEulerAngles({0, 90, 0});  // now looking along +X: +Z is on the left
  // The camera still stands at z = -10, so a point at z = -5 is 5 towards +Z from it and lands in
  // the left half.
  EXPECT_LT(camera.WorldToViewportPoint({10, 0, -5}, 1).x, 0.5f);
}

// Of three mesh renderers only one becomes an instance: "off" is inactive and "odd" names a mesh
// that does not exist. Collecting twice into the same frame shows that the lists are refilled, not
// appended to, and that the unknown mesh is logged just once per collector.
TEST(FrameCollector, GathersWhatIsSwitchedOnAndNamesUnknownMeshesOnce) {
  World world;
  Camera& low = world.CreateObject("low").AddComponent<Camera>();
  Camera& high = world.CreateObject("high").AddComponent<Camera>();
  low.depth = -1;
  high.depth = 3;
  world.CreateObject("box").AddComponent<MeshRenderer>();
  world.CreateObject("off").AddComponent<MeshRenderer>().gameObject().SetActive(false);
  world.CreateObject("odd").AddComponent<MeshRenderer>().mesh = "teapot";
  auto& line = world.CreateObject("route").AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.positions = {{0, 0, 0}, {1, 0, 0}};
  line.transform().SetPosition({0, 5, 0});
  FrameCollector collector;
  RenderFrame frame;
  LogCapture log;
  collector.Collect(world, frame);
  collector.Collect(world, frame);
  ASSERT_EQ(frame.cameras.size(), 2u);
  // The camera of lower depth comes first in the list.
  EXPECT_EQ(frame.cameras.front(), &low);
  EXPECT_EQ(frame.instances.size(), 1u);
  ASSERT_EQ(frame.lines.size(), 1u);
  // The line's points are local, so the object's position is added: (1, 0, 0) + (0, 5, 0) = (1, 5,
  // 0).
  EXPECT_EQ(frame.lines[0].points[1], Vec3(1, 5, 0));
  int reports = 0;
  for (const auto& l : log.Lines())
    reports += l.text.find("unknown mesh 'teapot'") != std::string::npos;
  EXPECT_EQ(reports, 1);
  // With no tag set, the camera of depth 3 is the main one. The MainCamera tag then outranks
  // depth.
  EXPECT_EQ(Camera::Main(world), &high);
  low.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), &low);
}

// A refused call logs an error and changes nothing: writing index 3 of 3 points does not grow the
// line, and a negative count leaves the three points in place.
TEST(LineRendererPoints, OutOfRangeIndicesAreRefused) {
  World world;
  auto& line = world.CreateObject("route").AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(2, {1, 2, 3});
  EXPECT_EQ(line.GetPosition(2), Vec3(1, 2, 3));
  LogCapture log;
  line.SetPosition(3, {9, 9, 9});
  line.SetPositionCount(-1);
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_TRUE(log.ContainsError("point 3 is outside 0..2"));
  EXPECT_TRUE(log.ContainsError("position count -1 is negative"));
}

}  // namespace
}  // namespace ark
