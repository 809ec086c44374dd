/*
 * Checks what sphere overlaps, sphere penetration and raycasts report about boxes, spheres,
 * capsules and triangle meshes in a World. A test usually builds its objects, steps the world once
 * so that queries see them, and compares sorted object names or hit data with figures worked out
 * by hand. The raycast fixture builds on the overlap one and adds a road with a hole. Some tests
 * also change things between steps, to pin down which changes count at once and which wait for the
 * next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/transform.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Box;
using physics_test::ExpectNear;
using physics_test::Simulate;

// Sorting makes the result independent of the order in which a query returns its colliders, so
// expected lists must be alphabetical. Duplicates stay in, so a collider reported twice fails the
// comparison.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (const Collider* c : colliders) names.push_back(c->gameObject().name());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr int kNodeLayer = 8;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

class PhysicsQueryTest : public ::testing::Test {
 protected:
  World world;
  // Bound to the world above it, which has to be declared first because members are initialised in
  // order.
  Physics& physics = Physics::Get(world);
};

TEST_F(PhysicsQueryTest, OverlapSphereFindsExactlyTheShapesThatReachIntoIt) {
  // Small boxes (0.2 m) around a sphere of radius 5 at the origin; names say whether they reach in.
  struct Node {
    const char* name;
    Vec3 position;
    float turn;  // degrees about z
  };
  // Half a box is 0.1 m, so in_corner's nearest corner is at (3.5, 3.5), 4.95 m out. out_turned
  // has its centre 5.15 m out and its near face 5.05 m, but its axis-aligned bounds reach to (3.5,
  // 3.5): a query that compared bounds alone would report it.
  const Node nodes[] = {
      {"in_centre", {0, 0, 0}, 0},
      {"in_edge", {5.05f, 0, 0}, 0},          // nearest face 4.95 away
      {"out_edge", {5.15f, 0, 0}, 0},         // nearest face 5.05 away
      {"in_corner", {3.6f, 3.6f, 0}, 0},      // nearest corner 4.95 away
      {"out_turned", {3.64f, 3.64f, 0}, 45},  // nearest edge 5.05 away, its bounds 4.95
      {"out_far", {50, 0, 0}, 0},
  };
  for (const Node& node : nodes)
    Box(world, node.name, node.position, {0.2f, 0.2f, 0.2f})
        .transform()
        .SetEulerAngles({0, 0, node.turn});
  world.Step(0.02f);
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 5)),
            (std::vector<std::string>{"in_centre", "in_corner", "in_edge"}));
  // This sphere lies wholly inside the box and touches none of its faces, so the box must count as
  // solid.
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 0.05f)),
            (std::vector<std::string>{"in_centre"}));
}

TEST_F(PhysicsQueryTest, OverlapSphereKeepsToTheMaskAndCanLeaveTriggersOut) {
  Box(world, "node", {1, 0, 0}, {1, 1, 1}).SetLayer(kNodeLayer);
  Box(world, "road", {-1, 0, 0}, {1, 1, 1});
  Box(world, "zone", {0, 1, 0}, {1, 1, 1}, true);
  GameObject& truck = Box(world, "truck", {0, 0, 1}, {1, 1, 1});
  truck.AddComponent<Rigidbody>().isKinematic = true;  // parts of bodies are found too
  world.Step(0.02f);
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3)),
            (std::vector<std::string>{"node", "road", "truck", "zone"}));
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3, 1u << kNodeLayer)),
            (std::vector<std::string>{"node"}));
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3, kAllLayers, false)),
            (std::vector<std::string>{"node", "road", "truck"}));
}

TEST_F(PhysicsQueryTest, QueriesSeeOnlyLiveCollidersWhereCodeLastPutThem) {
  GameObject& car = Box(world, "car", {100, 0, 0}, {2, 1, 4});
  car.AddComponent<Rigidbody>();
  car.SetActive(false);
  world.Step(0.02f);
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 3).empty());
  // Taken from the pool and placed at once, before any physics step: the next query sees it.
  car.SetActive(true);
  car.transform().SetPosition({0, 0, 0});
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"car"}));
  // Switching a collider off also counts at once, with no step in between.
  car.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 3).empty());
}

TEST_F(PhysicsQueryTest, SpherePenetrationGivesTheWayOutOfEachShape) {
  GameObject& floor = Box(world, "floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& post = Box(world, "post", {5, 1, 0}, {0.2f, 2, 0.2f});
  GameObject& truck = world.CreateObject("truck");
  truck.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& bed = Box(world, "bed", {0, 0, 0}, {2, 0.5f, 4});
  bed.transform().SetParent(&truck.transform());
  bed.transform().SetLocalPosition({0, 1, 0});
  truck.transform().SetPosition({-5, 0, 0});  // the bed's underside at y = 0.75
  world.Step(0.02f);
  struct Case {
    const char* name;
    const GameObject& shape;
    Vec3 center;
    // Unit direction in which the sphere has to move to come free of the shape.
    Vec3 way_out;
    float depth;  // 0: no overlap
  };
  // Depths to a centimetre: Bullet rounds a box's edges by its collision margin.
  const Case cases[] = {
      {"resting 0.1 m deep in the floor", floor, {3, 0.3f, 3}, {0, 1, 0}, 0.1f},
      {"against a post's side", post, {4.75f, 1, 0}, {-1, 0, 0}, 0.25f},
      {"at a post's corner",
       post,
       {5.3f, 1, 0.3f},
       glm::normalize(Vec3(1, 0, 1)),
       0.4f - glm::length(Vec2(0.2f, 0.2f))},
      {"under a body part", bed, {-5, 0.5f, 0}, {0, -1, 0}, 0.15f},
      {"clear of the post", post, {4, 1, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 way_out{0, 0, 0};
    float depth = 0;
    // The sphere's radius is 0.4 m. Over the floor its centre is 0.3 m above the top face, which
    // leaves a depth of 0.1 m; beside the post it is 0.15 m from the face, which leaves 0.25 m. At
    // the corner (5.1, 0.1) the distance is the diagonal of 0.2 by 0.2, about 0.28 m, so about
    // 0.12 m is left.
    const bool overlaps = physics.SpherePenetration(
        c.center, 0.4f, *c.shape.GetComponent<BoxCollider>(), way_out, depth);
    EXPECT_EQ(overlaps, c.depth > 0);
    if (!overlaps) continue;
    ExpectNear(way_out, c.way_out, 1e-3f);
    EXPECT_NEAR(depth, c.depth, 0.01f);
  }
}

class PhysicsRaycastTest : public PhysicsQueryTest {
 protected:
  // A 20 m road surface (top at y = 0) with a 2 m square hole in the middle.
  void SetUp() override {
    // North and south span the full 20 m in x and leave the strip from z = -1 to 1 open; east and
    // west fill that strip from 1 m outwards on each side. What remains is the hole, x and z both
    // within 1 m of the origin.
    Box(world, "north", {0, -0.5f, 5.5f}, {20, 1, 9});
    Box(world, "south", {0, -0.5f, -5.5f}, {20, 1, 9});
    Box(world, "east", {5.5f, -0.5f, 0}, {9, 1, 2});
    Box(world, "west", {-5.5f, -0.5f, 0}, {9, 1, 2});
    world.Step(0.02f);
  }
  RaycastHit hit;
};

TEST_F(PhysicsRaycastTest, DownwardRayHitsTheRoadAndFallsThroughTheHole) {
  ASSERT_TRUE(physics.Raycast({3, 10, 4}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "north");
  ExpectNear(hit.point, {3, 0, 4}, 0.01f);
  ExpectNear(hit.normal, {0, 1, 0}, 1e-4f);
  EXPECT_NEAR(hit.distance, 10, 0.01f);

  EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_FALSE(physics.Raycast({3, 10, 4}, {0, -1, 0}, hit, 9.5f));  // too short
  EXPECT_FALSE(physics.Raycast({3, 10, 4}, {0, -1, 0}, hit, kUnlimited, 1u << kNodeLayer));
  EXPECT_FALSE(physics.Raycast({3, 10, 4}, {0, 1, 0}, hit));  // pointing away
}

TEST_F(PhysicsRaycastTest, UnlimitedRayReachesFarAndSkipsWhatTheQueryLeavesOut) {
  Box(world, "sign", {3, 500, 4}, {1, 1, 1}, true);
  ASSERT_TRUE(physics.Raycast({3, 3000, 4}, {0, -2, 0}, hit));  // direction need not be unit
  EXPECT_EQ(hit.collider->gameObject().name(), "sign");
  // The sign's top is at y = 500.5, so the distance is 3000 - 500.5 = 2499.5 m: it is measured in
  // metres, not in multiples of the direction's length of 2.
  EXPECT_NEAR(hit.distance, 2499.5f, 0.05f);
  ASSERT_TRUE(physics.Raycast({3, 3000, 4}, {0, -1, 0}, hit, kUnlimited, kAllLayers, false));
  EXPECT_EQ(hit.collider->gameObject().name(), "north");
  EXPECT_NEAR(hit.point.y, 0, 0.05f);
}

TEST_F(PhysicsRaycastTest, RayFindsTheMovedAndScaledShapeOfABodyPart) {
  GameObject& truck = world.CreateObject("truck");
  truck.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& cargo = Box(world, "cargo", {0, 0, 0}, {1, 1, 1});
  cargo.transform().SetParent(&truck.transform());
  cargo.transform().SetLocalPosition({0, 2, 0});
  cargo.transform().SetLocalScale({1, 2, 1});  // 2 m tall: top at y = 3
  truck.transform().SetPosition({0, 0, 0});
  world.Step(0.02f);
  // The truck stands over the hole, so nothing but the cargo can stop this ray.
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "cargo");
  EXPECT_NEAR(hit.point.y, 3, 0.01f);
  EXPECT_EQ(hit.collider->attachedRigidbody(), truck.GetComponent<Rigidbody>());
}

// A body's parts keep their own layers: a ray for one part's layer meets that part, and passes
// through a body none of whose parts is on the layers it asks for.
TEST_F(PhysicsRaycastTest, RayKeepsToTheLayersOfABodysParts) {
  GameObject& truck = world.CreateObject("truck");
  truck.transform().SetPosition({3, 0, 4});
  truck.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& cab = Box(world, "cab", {0, 0, 0}, {2, 1, 2});
  cab.transform().SetParent(&truck.transform(), false);
  cab.transform().SetLocalPosition({0, 3, 0});  // top at y = 3.5
  GameObject& bed = Box(world, "bed", {0, 0, 0}, {2, 1, 2});
  bed.transform().SetParent(&truck.transform(), false);
  bed.transform().SetLocalPosition({0, 1, 0});  // top at y = 1.5
  bed.SetLayer(kNodeLayer);
  world.Step(0.02f);
  // Gives the name of the object hit, or an empty string for a miss. It writes to the fixture's
  // `hit`, so the point of the last ray can be checked after the call.
  auto ray_hits = [&](LayerMask mask) -> std::string {
    if (!physics.Raycast({3, 10, 4}, {0, -1, 0}, hit, kUnlimited, mask)) return "";
    return hit.collider->gameObject().name();
  };
  const LayerMask road = 1u;
  EXPECT_EQ(ray_hits(kAllLayers), "cab");
  // The cab is above the bed but on another layer, so the ray has to pass it and go on to the
  // other part of the same body.
  EXPECT_EQ(ray_hits(1u << kNodeLayer), "bed");
  EXPECT_NEAR(hit.point.y, 1.5f, 0.01f);
  EXPECT_EQ(ray_hits(1u << 9), "");
  cab.SetLayer(9);
  bed.SetLayer(9);
  EXPECT_EQ(ray_hits(road), "cab");  // layers count from the next step
  world.Step(0.02f);
  // Both parts have now left layer 0, so the ray passes the whole truck and meets the road slab
  // beneath it.
  EXPECT_EQ(ray_hits(road), "north");
  EXPECT_EQ(ray_hits(1u << kNodeLayer), "");
  EXPECT_EQ(ray_hits(1u << 9), "cab");
}

// Each case puts one shape at the origin; a ray along -x from x = 10 must meet it at `surface`.
struct ShapeCase {
  const char* name;
  std::function<void(GameObject&)> make;
  float surface;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name with it;
// otherwise it would dump the struct's bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class PhysicsShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PhysicsShapeTest, RayMeetsTheShapeWhereItsSizesPutIt) {
  World world;
  GameObject& shape = world.CreateObject("shape");
  // Kept inactive while `make` runs, so the collider already has its final sizes when the object
  // becomes active.
  shape.SetActive(false);
  GetParam().make(shape);
  shape.SetActive(true);
  world.Step(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Get(world).Raycast({10, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, GetParam().surface, 0.01f);
  ExpectNear(hit.normal, {1, 0, 0}, 1e-3f);
  // Overlap queries must agree with the ray on where the surface is: a 0.1 m sphere centred 0.05 m
  // outside reaches 0.05 m in, and one centred 0.15 m outside stays 0.05 m clear.
  EXPECT_EQ(Names(Physics::Get(world).OverlapSphere({GetParam().surface + 0.05f, 0, 0}, 0.1f)),
            (std::vector<std::string>{"shape"}));
  EXPECT_TRUE(Physics::Get(world).OverlapSphere({GetParam().surface + 0.15f, 0, 0}, 0.1f).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [](GameObject& o) {
                    o.AddComponent<BoxCollider>().size = {2, 1, 1};
                  },
                  1},
        ShapeCase{"box_off_centre",
                  [](GameObject& o) {
                    // Size is left at its default of 1 m: half of that plus the 0.5 m offset puts
                    // the face at x = 1.
                    o.AddComponent<BoxCollider>().center = {0.5f, 0, 0};
                  },
                  1},
        ShapeCase{"scaled_box",
                  [](GameObject& o) {
                    o.transform().SetLocalScale({3, 1, 1});
                    o.AddComponent<BoxCollider>();
                  },
                  1.5f},
        ShapeCase{"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 0.7f; },
                  0.7f},
        ShapeCase{"capsule_along_x",
                  [](GameObject& o) {
                    auto& capsule = o.AddComponent<CapsuleCollider>();
                    // The height covers the rounded ends too, so the tip is at 4 / 2 = 2.
                    capsule.height = 4;
                    capsule.direction = 0;
                  },
                  2},
        ShapeCase{"capsule_upright", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); },
                  0.5f},
        ShapeCase{"mesh_wall",
                  [](GameObject& o) {
                    // Two triangles make a 2 m square in the plane x = 1.2, wound so that their
                    // normals point along +x, towards the ray's start.
                    o.AddComponent<MeshCollider>().SetMesh(
                        {{1.2f, -1, -1}, {1.2f, 1, -1}, {1.2f, 1, 1}, {1.2f, -1, 1}},
                        {0, 1, 2, 0, 2, 3});
                  },
                  1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsMeshTest, MeshUnderARigidbodyIsLeftOutWithAnError) {
  World world;
  LogCapture log;
  GameObject& cart = world.CreateObject("cart");
  cart.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& bed = world.CreateObject("bed", &cart.transform());
  bed.AddComponent<MeshCollider>().SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2});
  world.Step(0.02f);
  EXPECT_TRUE(
      log.ContainsError("MeshCollider on 'cart/bed': is a static triangle mesh but sits "
                        "under the Rigidbody of 'cart'"));
  // The triangle lies in y = 0 and surrounds the origin, so this sphere would touch it if the mesh
  // had been added.
  EXPECT_TRUE(Physics::Get(world).OverlapSphere({0, 0, 0}, 0.5f).empty());
}

// Triggers on a layer that collides with nothing (road nodes) are there for queries alone: the
// queries that ask for their layer and for triggers find them as they find everything else, and
// changes to them count from the next step as for any collider.
TEST_F(PhysicsRaycastTest, QueriesFindTriggersOnALayerThatCollidesWithNothing) {
  // This ball is already in the world when its layer stops colliding, while `late` is created
  // afterwards; both orders must give the same query results.
  GameObject& early = physics_test::Ball(world, "early", {3, 1, 4}, 0.5f, true);
  early.SetLayer(kNodeLayer);
  world.Step(0.02f);
  for (int layer = 0; layer < 32; ++layer) physics.IgnoreLayerCollision(kNodeLayer, layer);
  GameObject& late = physics_test::Ball(world, "late", {-3, 1, 4}, 0.5f, true);
  late.SetLayer(kNodeLayer);
  world.Step(0.02f);
  const LayerMask nodes = 1u << kNodeLayer;
  const LayerMask others = kAllLayers & ~nodes;
  auto ray_hits = [&](Vec3 from, LayerMask mask, bool include_triggers) -> std::string {
    if (!physics.Raycast(from, {0, -1, 0}, hit, kUnlimited, mask, include_triggers)) return "";
    return hit.collider->gameObject().name();
  };
  for (GameObject* node : {&early, &late}) {
    SCOPED_TRACE(node->name());
    const Vec3 at = node->transform().position();
    const std::vector<std::string> itself{node->name()};
    EXPECT_EQ(Names(physics.OverlapSphere(at, 0.2f)), itself);
    EXPECT_EQ(Names(physics.OverlapSphere(at, 0.2f, nodes)), itself);
    EXPECT_TRUE(physics.OverlapSphere(at, 0.2f, others).empty());
    EXPECT_TRUE(physics.OverlapSphere(at, 0.2f, kAllLayers, false).empty());
    const Vec3 above = at + Vec3(0, 9, 0);
    EXPECT_EQ(ray_hits(above, kAllLayers, true), node->name());
    EXPECT_NEAR(hit.point.y, 1.5f, 0.01f);
    EXPECT_EQ(ray_hits(above, nodes, true), node->name());
    EXPECT_EQ(ray_hits(above, others, true), "north");
    EXPECT_EQ(ray_hits(above, kAllLayers, false), "north");
    Vec3 way_out{0, 0, 0};
    float depth = 0;
    // The centres are 0.7 m apart and the radii add up to 0.8 m, which gives a depth of 0.1 m.
    EXPECT_TRUE(physics.SpherePenetration(at + Vec3(0.7f, 0, 0), 0.3f,
                                          *node->GetComponent<SphereCollider>(), way_out, depth));
    EXPECT_NEAR(depth, 0.1f, 0.01f);
  }

  auto& sphere = *early.GetComponent<SphereCollider>();
  // The ray at x = 4.5 passes 1.5 m from the centre: outside the old radius of 0.5 m, inside the
  // new one of 2 m.
  sphere.radius = 2;
  EXPECT_EQ(ray_hits({4.5f, 10, 4}, nodes, true), "");  // changes count from the next step
  world.Step(0.02f);
  EXPECT_EQ(ray_hits({4.5f, 10, 4}, nodes, true), "early");
  late.transform().SetPosition({-3, 1, -4});
  world.Step(0.02f);
  EXPECT_EQ(ray_hits({-3, 10, -4}, nodes, true), "late");
  // The old place must be empty too, so a move may not leave a second copy behind.
  EXPECT_EQ(ray_hits({-3, 10, 4}, nodes, true), "");
  // No longer a trigger, the ball is found even by a ray that leaves triggers out, though its
  // layer still collides with nothing.
  sphere.isTrigger = false;
  world.Step(0.02f);
  EXPECT_EQ(ray_hits({3, 10, 4}, nodes, false), "early");
  late.SetLayer(0);
  world.Step(0.02f);
  EXPECT_EQ(Names(physics.OverlapSphere({-3, 1, -4}, 0.2f, 1u)),
            (std::vector<std::string>{"late"}));
  EXPECT_TRUE(physics.OverlapSphere({-3, 1, -4}, 0.2f, nodes).empty());
}

TEST_F(PhysicsRaycastTest, NonFiniteQueriesAreLoggedAndFindNothing) {
  LogCapture log;
  const float nan = std::nanf("");
  // The other arguments are valid here, so a single NaN component must be enough to refuse the
  // query.
  EXPECT_FALSE(physics.Raycast({nan, 10, 0}, {0, -1, 0}, hit));
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, nan).empty());
  EXPECT_TRUE(log.ContainsError("Raycast was given origin (nan, 10, 0)"));
  EXPECT_TRUE(log.ContainsError("OverlapSphere was given centre (0, 0, 0) and radius nan"));
}

}  // namespace
}  // namespace ark
