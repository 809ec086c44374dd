#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/transform.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Ball;
using physics_test::Box;
using physics_test::Simulate;

// Notes every trigger contact as "<own object> <- <other collider's object>".
class ContactLog : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::function<void(Collider&)> then;

  void OnTriggerEnter(Collider& other) override {
    journal->push_back(gameObject().name() + " <- " + other.gameObject().name());
    if (then) then(other);
  }
};

class PhysicsTriggerTest : public ::testing::Test {
 protected:
  ContactLog& Listen(GameObject& object) {
    auto& log = object.AddComponent<ContactLog>();
    log.journal = &journal;
    return log;
  }
  // A kinematic ball moved by code, so that it enters and leaves exactly when told.
  GameObject& Probe(std::string name, Vec3 position) {
    GameObject& probe = Ball(world, std::move(name), position, 0.5f);
    probe.AddComponent<Rigidbody>().isKinematic = true;
    return probe;
  }
  void Put(GameObject& object, Vec3 position) {
    object.transform().SetPosition(position);
    world.Step(0.02f);
  }

  std::vector<std::string> journal;  // declared first: teardown may still write to it
  World world;
};

// A body's trigger with an offset fires where the offset puts it, not at the object's origin.
TEST_F(PhysicsTriggerTest, AnOffsetTriggerOfABodyFiresWhereItsOffsetPutsIt) {
  GameObject& post = Box(world, "post", {0, 0, 0}, {1, 1, 1});
  GameObject& cart = world.CreateObject("cart");
  cart.transform().SetPosition({10, 0, 0});
  auto& sensor = cart.AddComponent<BoxCollider>();
  sensor.isTrigger = true;
  sensor.center = {0, 0, 3};
  cart.AddComponent<Rigidbody>().isKinematic = true;
  Listen(post);
  world.Step(0.02f);

  Put(cart, {0, 0, 0});  // the origin on the post, the sensor 3 m beside it
  EXPECT_TRUE(journal.empty());
  Put(cart, {0, 0, -3});  // the sensor on the post
  EXPECT_EQ(journal, (std::vector<std::string>{"post <- cart"}));
}

TEST_F(PhysicsTriggerTest, FiresOncePerBegunContactOnBothObjects) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& probe = Probe("probe", {10, 0, 0});
  Listen(zone);
  Listen(probe);
  Put(probe, {2.36f, 2.36f, 0});  // by an edge of the zone, 9 mm short of it: near, not touching
  EXPECT_TRUE(journal.empty());

  Put(probe, {1, 0, 0});
  EXPECT_EQ(journal, (std::vector<std::string>{"zone <- probe", "probe <- zone"}));
  Put(probe, {0, 0, 0});  // fully inside: still the same contact
  Simulate(world, 0.5f);
  EXPECT_EQ(journal.size(), 2u);

  Put(probe, {10, 0, 0});
  Put(probe, {-1.9f, 0, 0});  // back in, touching the far face
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(PhysicsTriggerTest, FallingBodyPassesThroughAndFiresOnce) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 1, 4}, true);
  GameObject& crate = Box(world, "crate", {0, 3, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>();
  Listen(zone);
  Listen(crate);
  Simulate(world, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone <- crate", "crate <- zone"}));
  EXPECT_LT(crate.transform().position().y, -5);
}

TEST_F(PhysicsTriggerTest, SwitchedOffObjectsAndDisabledCollidersMakeNoContact) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& probe = Probe("probe", {10, 0, 0});
  Listen(zone);
  Listen(probe);

  zone.SetActive(false);
  Put(probe, {0, 0, 0});
  Simulate(world, 0.2f);
  EXPECT_TRUE(journal.empty());
  zone.SetActive(true);  // switched on around the probe: the contact begins now
  world.Step(0.02f);
  EXPECT_EQ(journal.size(), 2u);

  probe.GetComponent<SphereCollider>()->SetEnabled(false);
  Simulate(world, 0.2f);
  probe.GetComponent<SphereCollider>()->SetEnabled(true);
  world.Step(0.02f);
  EXPECT_EQ(journal.size(), 4u);

  // Off and on again between two steps still counts as leaving and coming back.
  probe.SetActive(false);
  probe.SetActive(true);
  world.Step(0.02f);
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(PhysicsTriggerTest, RigidbodyObjectHearsOfItsChildColliders) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& truck = world.CreateObject("truck");
  truck.transform().SetPosition({10, 0, 0});
  truck.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& bay = world.CreateObject("bay", &truck.transform());
  bay.transform().SetLocalPosition({0, 0, 3});
  bay.AddComponent<BoxCollider>().isTrigger = true;  // a trigger of the body, too
  Listen(zone);
  Listen(truck);
  Listen(bay);

  Put(truck, {0, 0, -3});  // brings the bay into the zone, the truck itself has no collider
  EXPECT_EQ(journal, (std::vector<std::string>{"zone <- bay", "bay <- zone", "truck <- zone"}));
}

TEST_F(PhysicsTriggerTest, HandlersMaySwitchOffOrDestroyTheOtherObject) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& first = Probe("first", {10, 0, 0});
  GameObject& second = Probe("second", {-10, 0, 0});
  GameObject& third = Probe("third", {0, 10, 0});
  Listen(first);
  Listen(second);
  Listen(third);
  Listen(zone).then = [&](Collider& other) {
    GameObject& object = other.gameObject();
    if (object.name() == "first") object.SetActive(false);
    if (object.name() == "second") world.Destroy(object);
    if (object.name() == "third") world.DestroyImmediate(object);
  };

  first.transform().SetPosition({1, 0, 0});
  second.transform().SetPosition({-1, 0, 0});
  third.transform().SetPosition({0, 1, 0});
  Simulate(world, 0.2f);
  // A switched-off or vanished object hears nothing; one due for destruction still does.
  EXPECT_EQ(journal, (std::vector<std::string>{"zone <- first", "zone <- second", "second <- zone",
                                               "zone <- third"}));
  EXPECT_EQ(world.Find("second"), nullptr);
  EXPECT_FALSE(first.activeSelf());
}

TEST_F(PhysicsTriggerTest, LayerTableEndsContactsAndRestoresThem) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& probe = Probe("probe", {0, 0, 0});
  probe.SetLayer(9);
  Listen(zone);
  world.Step(0.02f);
  EXPECT_EQ(journal.size(), 1u);
  Physics& physics = Physics::Get(world);
  physics.IgnoreLayerCollision(0, 9);
  Simulate(world, 0.1f);
  physics.IgnoreLayerCollision(0, 9, false);  // nothing moves: the contact must still come back
  world.Step(0.02f);
  EXPECT_EQ(journal.size(), 2u);
}

// A static trigger on a layer that collides with nothing meets nothing, until its layer
// collides with another again or it moves to a layer that does.
TEST_F(PhysicsTriggerTest, TriggerOnALayerThatCollidesWithNothingMeetsBodiesOnceItsLayerDoes) {
  Physics& physics = Physics::Get(world);
  for (int layer = 0; layer < 32; ++layer) {
    physics.IgnoreLayerCollision(9, layer);
    physics.IgnoreLayerCollision(10, layer);
  }
  GameObject& node = Box(world, "node", {0, 0, 0}, {4, 4, 4}, true);
  node.SetLayer(9);
  GameObject& mark = Box(world, "mark", {20, 0, 0}, {4, 4, 4}, true);
  mark.SetLayer(10);
  GameObject& probe = Probe("probe", {10, 0, 0});
  Listen(node);
  Listen(mark);
  Put(probe, {0, 0, 0});
  Put(probe, {20, 0, 0});
  EXPECT_TRUE(journal.empty());

  physics.IgnoreLayerCollision(9, 0, false);
  mark.SetLayer(0);
  Put(probe, {0, 0, 0});
  Put(probe, {20, 0, 0});
  EXPECT_EQ(journal, (std::vector<std::string>{"node <- probe", "mark <- probe"}));
}

TEST_F(PhysicsTriggerTest, TwoTriggersMeetWhenOneBelongsToARigidbody) {
  GameObject& zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& sensor = Ball(world, "sensor", {10, 0, 0}, 0.5f, true);
  sensor.AddComponent<Rigidbody>().useGravity = false;
  Box(world, "wall", {0, 0, 10}, {4, 4, 4}, true);  // two static triggers never meet
  Box(world, "ground", {0, 0, 10}, {1, 1, 1});
  Listen(zone);
  Listen(sensor);
  Listen(*world.Find("wall"));

  Put(sensor, {0, 0, 0});
  EXPECT_EQ(journal, (std::vector<std::string>{"zone <- sensor", "sensor <- zone"}));
}

}  // namespace
}  // namespace ark
