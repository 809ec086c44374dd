/*
 * Checks how a world finds components by type and objects by tag. Small component classes, one
 * derived from another, are attached to a short hierarchy, and the queries are compared by object
 * name so that order counts too. Objects are then switched off, retagged or destroyed to see that
 * the answers follow. A separate test steps the world to see that a hook inherited from a base
 * component is still called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

class Part : public Component {
 public:
  int late_updates = 0;
  void LateUpdate() override { ++late_updates; }
};
class Wheel : public Part {};  // inherits its LateUpdate
class Door : public Component {};

// Keeps the order of the query's result, so comparing the names checks both which parts were found
// and in what order.
std::vector<std::string> Names(const std::vector<Part*>& parts) {
  std::vector<std::string> names;
  for (const Part* p : parts) names.push_back(p->gameObject().name());
  return names;
}

TEST(ComponentsByType, BaseQueriesFindDerivedOnesInAttachOrderAndFollowTheirLife) {
  World world;
  GameObject& car = world.CreateObject("car");
  GameObject& front = world.CreateObject("front", &car.transform());
  GameObject& back = world.CreateObject("back", &car.transform());
  car.AddComponent<Part>();
  front.AddComponent<Wheel>();
  back.AddComponent<Door>();
  Wheel& rear = back.AddComponent<Wheel>();

  EXPECT_EQ(front.GetComponent<Part>(), front.GetComponent<Wheel>());
  EXPECT_EQ(back.GetComponent<Part>(), &rear);
  // The door was attached before the wheel, so it heads the component list, yet the query for Part
  // above must pass over it.
  EXPECT_EQ(back.GetComponent<Door>(), back.components().front().get());
  EXPECT_EQ(car.GetComponent<Wheel>(), nullptr);
  EXPECT_EQ(Names(world.FindObjectsOfType<Part>()),
            (std::vector<std::string>{"car", "front", "back"}));

  // One object is switched off and one component disabled, which the queries treat differently.
  // FindObjectsOfType leaves out parts on inactive objects but keeps the disabled one on "back";
  // passing true brings "front" back as well; ForEachLive wants both switches on, so only "car" is
  // left.
  front.SetActive(false);
  rear.SetEnabled(false);
  EXPECT_EQ(Names(world.FindObjectsOfType<Part>()), (std::vector<std::string>{"car", "back"}));
  EXPECT_EQ(Names(world.FindObjectsOfType<Part>(true)),
            (std::vector<std::string>{"car", "front", "back"}));
  std::vector<std::string> live;
  world.ForEachLive<Part>([&](Part& p) { live.push_back(p.gameObject().name()); });
  EXPECT_EQ(live, (std::vector<std::string>{"car"}));

  world.Step(0.01f);
  // Destroy is deferred, so the step after it is needed before the lookups can lose the object and
  // its components.
  world.Destroy(back);
  world.Step(0.01f);
  EXPECT_EQ(Names(world.FindObjectsOfType<Part>(true)), (std::vector<std::string>{"car", "front"}));
  EXPECT_EQ(world.FindObjectOfType<Door>(true), nullptr);
}

TEST(ComponentsByType, AnInheritedPerFrameHookStillRuns) {
  World world;
  Wheel& wheel = world.CreateObject("wheel").AddComponent<Wheel>();
  world.Step(0.01f);
  world.Step(0.01f);
  // Wheel does not override LateUpdate itself, so the count shows that the base class's override
  // is found, once for each frame including the first.
  EXPECT_EQ(wheel.late_updates, 2);
}

TEST(ComponentsByType, ObjectsByTagComeInSceneOrderAndFollowRetagsAndDestruction) {
  World world;
  GameObject& first = world.CreateObject("first");
  GameObject& second = world.CreateObject("second");
  GameObject& late_child = world.CreateObject("late child");
  late_child.transform().SetParent(&first.transform());  // created last, met second
  // Tags are given in an order that matches neither creation nor hierarchy. The result must still
  // follow the scene tree, with a child directly after its parent.
  for (GameObject* o : {&second, &late_child, &first}) o->SetTag("Animal");
  std::vector<std::string> names;
  for (GameObject* o : world.FindGameObjectsWithTag("Animal")) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "late child", "second"}));

  first.SetTag("Untagged");
  // DestroyImmediate needs no step: the tag lookup must be right on the very next line.
  world.DestroyImmediate(second);
  EXPECT_EQ(world.FindWithTag("Animal"), &late_child);
  EXPECT_EQ(world.FindGameObjectsWithTag("Animal").size(), 1u);
}

}  // namespace
}  // namespace ark
