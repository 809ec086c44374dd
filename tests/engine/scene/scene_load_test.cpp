/*
 * Loads the fixture scene Yard and checks that what its file describes arrives in the world:
 * objects, field values, references, bound operations and template instances. Two probe components
 * are registered with names for their fields and operations, and the scene files use those names.
 * The fixture's SetUp clears the Awake journal and loads the scene, so each test begins with a
 * fresh world whose Awake calls are already recorded. Later tests build templates at run time
 * through the director and check their references, Awake order and failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_director.h"
#include "engine/scene/scene_file.h"
#include "platform/button.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "scene_load_fixture.h"

namespace ark {
namespace {

// A stand-in asset: any name loads except those starting with "missing".
struct ProbeClip {
  std::string name;
};

// A stand-in record: a plain struct of values, written as an object of its members.
struct ProbeStop {
  // These defaults turn up in the expected values below: a member the file leaves out reads
  // "Depot" or 1.
  std::string name = "Depot";
  int minutes = 1;
  std::vector<int> platforms;

  // Lets whole lists of stops be compared in one EXPECT_EQ.
  bool operator==(const ProbeStop&) const = default;
};

}  // namespace

// A specialisation belongs in namespace ark itself, not in the unnamed one, and has to come before
// the first use that would instantiate the general template. The registration of SceneProbe
// further down is such a use.
template <>
struct RecordTraits<ProbeStop> {
  static void Describe(RecordBuilder<ProbeStop>& r) {
    r.Field("name", &ProbeStop::name);
    r.Field("minutes", &ProbeStop::minutes);
    r.Field("platforms", &ProbeStop::platforms);
  }
};

template <>
struct AssetTraits<ProbeClip> {
  // On failure the clip is left as it was and the reason goes into `error`. "missing_horn" is
  // refused, "horn" is taken.
  static bool Assign(ProbeClip& clip, const std::string& name, std::string& error) {
    if (name.starts_with("missing")) {
      error = "no clip is named '" + name + "'";
      return false;
    }
    clip.name = name;
    return true;
  }
};

namespace {

// Entries read "<object>.<component>" in the order the Awake calls came. Shared by both probe
// components and by all tests, so SetUp empties it.
std::vector<std::string> awake_journal;

// The target of the bound operations. Its methods cover the argument kinds under test: a whole
// number, none, a string, an object and a float. Each leaves its mark in a member that a test can
// read.
class SceneCounter : public Component {
 public:
  int value = 0;
  std::string said;
  float scale = 1;
  // Not registered as a field, and neither are `said` and `scale`, so only an operation can change
  // them.
  Handle<GameObject> pointed;

  void Awake() override { awake_journal.push_back(gameObject().name() + ".SceneCounter"); }
  void SetLevelValue(int v) { value = v; }
  void Bump() { ++value; }
  void Say(std::string text) { said = std::move(text); }
  void Point(GameObject* object) { pointed = object; }
  void Scale(float factor) { scale = factor; }
};

// The registration lists the names in this same order; a new mode has to be added in both places.
enum class ProbeMode { Idle, Drive, Fly };

// One field of every kind the scene files can set.
class SceneProbe : public Component {
 public:
  // The starting values differ from those the tests expect, so a field the loader skipped is
  // noticed.
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Color tint;
  std::vector<Color> palette;
  ProbeMode mode = ProbeMode::Idle;
  ProbeClip clip;
  Handle<GameObject> buddy;
  Handle<SceneCounter> counter;
  std::vector<int> levels;
  std::vector<Handle<GameObject>> stops;
  std::vector<Handle<SceneCounter>> counters;
  OperationBinding action;
  // Starts with one stop, so that a list written as empty can be told from one not written at all.
  std::vector<ProbeStop> timetable{ProbeStop{}};
  ProbeStop first;

  // What Awake found already set.
  bool awake_saw_buddy = false;
  // Stays -1 if the counter reference was not yet set in Awake, which no counter in the fixture
  // uses as its value.
  int awake_counter_value = -1;

  void Awake() override {
    awake_journal.push_back(gameObject().name() + ".SceneProbe");
    awake_saw_buddy = static_cast<bool>(buddy);
    // Reads through the reference, so this records whether the other object's fields had been
    // filled in too, not just whether the handle was set.
    awake_counter_value = counter ? counter->value : -1;
  }
};

}  // namespace

// The strings are the names the scene files use, so renaming one breaks the fixtures even though
// the code still compiles. An operation takes its argument type from the method it points to.
ARK_REGISTER_COMPONENT(SceneCounter, {
  t.Field("value", &SceneCounter::value);
  t.Op("SetLevelValue", &SceneCounter::SetLevelValue);
  t.Op("Bump", &SceneCounter::Bump);
  t.Op("Say", &SceneCounter::Say);
  t.Op("Point", &SceneCounter::Point);
  t.Op("Scale", &SceneCounter::Scale);
})

ARK_REGISTER_COMPONENT(SceneProbe, {
  t.Field("flag", &SceneProbe::flag);
  t.Field("count", &SceneProbe::count);
  t.Field("speed", &SceneProbe::speed);
  t.Field("label", &SceneProbe::label);
  t.Field("size", &SceneProbe::size);
  t.Field("offset", &SceneProbe::offset);
  t.Field("tint", &SceneProbe::tint);
  t.Field("palette", &SceneProbe::palette);
  t.Enum("mode", &SceneProbe::mode, {"Idle", "Drive", "Fly"});
  t.Field("clip", &SceneProbe::clip);
  t.Field("buddy", &SceneProbe::buddy);
  t.Field("counter", &SceneProbe::counter);
  t.Field("levels", &SceneProbe::levels);
  t.Field("stops", &SceneProbe::stops);
  t.Field("counters", &SceneProbe::counters);
  t.Field("action", &SceneProbe::action);
  t.Field("timetable", &SceneProbe::timetable);
  t.Field("first", &SceneProbe::first);
})

void SceneLoadTest::SetUp() {
  // Has to come before the load, because the Awake calls happen during LoadNow.
  awake_journal.clear();
  ASSERT_TRUE(director.LoadNow("Yard")) << director.lastError();
}

namespace {

TEST_F(SceneLoadTest, ObjectsTakeNameTagLayerActivityAndPose) {
  // Object finds inactive objects as well, which the checks on the Shed and its Lamp below depend
  // on.
  GameObject& controls = Object("Controls");
  EXPECT_EQ(controls.tag(), "Player");
  EXPECT_EQ(controls.layer(), 5);  // "UI"
  EXPECT_EQ(Object("Yard").layer(), 4);
  const Transform& t = controls.transform();
  EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(t.localScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(Object("Yard/Shed").activeSelf());
  EXPECT_EQ(Object("Yard/Shed/Lamp").transform().parent(), &Object("Yard/Shed").transform());
  // Being disabled does not keep a component from getting its fields: the value 3 is there all the
  // same.
  EXPECT_FALSE(Get<SceneCounter>("Yard/Fence").enabled());
  EXPECT_EQ(Get<SceneCounter>("Yard/Fence").value, 3);
  EXPECT_EQ(director.activeSceneName(), "Yard");
  EXPECT_EQ(director.activeSceneBuildIndex(), 1);
}

TEST_F(SceneLoadTest, FieldsOfEveryKindAreSet) {
  const SceneProbe& p = Get<SceneProbe>("Controls");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, 42);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.label, "ark");
  EXPECT_EQ(p.size, Vec2(1, 2));
  EXPECT_EQ(p.offset, Vec3(0.5f, 0, -1));
  // 128 / 255 is about 0.502, not 0.5, so the comparison is exact to the colour step.
  EXPECT_EQ(p.tint, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
  EXPECT_EQ(p.palette, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}}));
  EXPECT_EQ(p.mode, ProbeMode::Fly);
  EXPECT_EQ(p.clip.name, "horn");
  EXPECT_EQ(p.levels, (std::vector<int>{1, 2, 3}));
}

TEST_F(SceneLoadTest, RecordsTakeTheirWrittenMembersAndAnEmptyListClearsTheDefault) {
  const SceneProbe& p = Get<SceneProbe>("Controls");
  // Records of a list start from the record's defaults; a single record keeps its unwritten
  // members.
  EXPECT_EQ(p.timetable, (std::vector<ProbeStop>{{"North", 5, {1, 2}}, {"South", 1, {}}}));
  // Only `minutes` differs from the record's defaults; name and platforms come through unchanged.
  EXPECT_EQ(p.first, (ProbeStop{"Depot", 9, {}}));
  // The default holds one stop, so an empty list here means that the file's empty list replaced
  // it.
  EXPECT_TRUE(Get<SceneProbe>("Watcher").timetable.empty());
}

TEST_F(SceneLoadTest, ReferencesResolveByIdAndPath) {
  const SceneProbe& p = Get<SceneProbe>("Controls");
  EXPECT_EQ(p.buddy.get(), &Object("Yard/Gate"));
  EXPECT_EQ(p.counter.get(), &Get<SceneCounter>("Yard/Gate"));
  ASSERT_EQ(p.stops.size(), 3u);
  EXPECT_EQ(p.stops[0].get(), &Object("Yard/Gate"));
  // An empty reference keeps its place in the list, so the entry after it is still number 2.
  EXPECT_FALSE(p.stops[1]);
  EXPECT_EQ(p.stops[2].get(), &Object("Controls"));
  ASSERT_EQ(p.counters.size(), 2u);
  EXPECT_EQ(p.counters[0].get(), &Get<SceneCounter>("Yard/Gate"));
  EXPECT_EQ(p.counters[1].get(), &Get<SceneCounter>("Yard/Fence"));
  // A scene reaches into template instances by path and names an instance by its id.
  EXPECT_EQ(Get<SceneProbe>("Watcher").buddy.get(), &Object("Convoy/Lead/Door"));
  EXPECT_EQ(Get<SceneProbe>("Watcher").counter.get(), &Get<SceneCounter>("Truck1"));
}

TEST_F(SceneLoadTest, PressingAButtonFiresItsBoundOperations) {
  SceneCounter& gate = Get<SceneCounter>("Yard/Gate");
  ASSERT_TRUE(Get<Button>("Controls").Press());
  // The gate starts at 7, and Bump can only raise it, so reaching 5 shows that SetLevelValue ran.
  EXPECT_EQ(gate.value, 5);
  EXPECT_EQ(gate.said, "hello");
  EXPECT_EQ(gate.pointed.get(), &Object("Yard/Shed"));
  EXPECT_FLOAT_EQ(gate.scale, 3);  // a whole number is widened for a float operation

  // The probe's own binding works without a button and acts on the same gate.
  ASSERT_TRUE(Get<SceneProbe>("Controls").action.Invoke());
  EXPECT_EQ(gate.value, 9);
}

TEST_F(SceneLoadTest, TemplateInstancesTakeOverridesAndKeepIdsLocal) {
  // Root and door each take their own override, 11 and 12, where the template has 1 and 2.
  EXPECT_EQ(Get<SceneCounter>("Truck1").value, 11);
  EXPECT_EQ(Get<SceneCounter>("Truck1/Door").value, 12);
  EXPECT_EQ(Object("Truck1").tag(), "Vehicle");
  EXPECT_EQ(Object("Truck1").transform().position(), Vec3(10, 0, 0));

  // The second, unnamed instance keeps the template's values and gets its extra child.
  GameObject* second = nullptr;
  // Truck1 and this instance are both roots. The one given no name keeps the template's, which is
  // how it is found.
  for (GameObject* root : world.roots())
    if (root->name() == "Truck") second = root;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<SceneCounter>()->value, 1);
  EXPECT_EQ(second->transform().Find("Door")->gameObject().GetComponent<SceneCounter>()->value, 2);
  EXPECT_NE(second->transform().Find("Trailer"), nullptr);

  // "#door" and "Door" inside the template name each instance's own door.
  for (GameObject* truck : {&Object("Truck1"), second, &Object("Convoy/Lead")}) {
    GameObject& door = truck->transform().Find("Door")->gameObject();
    const SceneProbe& probe = *truck->GetComponent<SceneProbe>();
    // Compared by address: a door of the same name in another truck would not pass. This catches
    // ids that leak from one instance into the next.
    EXPECT_EQ(probe.buddy.get(), &door) << truck->name();
    EXPECT_EQ(probe.counter.get(), door.GetComponent<SceneCounter>()) << truck->name();
    EXPECT_EQ(probe.action.target.get(), &door) << truck->name();
  }
}

TEST_F(SceneLoadTest, NestedTemplatesTakeTheirOwnOverrides) {
  // Lead and Tail come from the same template, but only Lead's door is overridden; Tail's keeps
  // the template's 2.
  EXPECT_EQ(Get<SceneCounter>("Convoy/Lead/Door").value, 30);
  EXPECT_EQ(Get<SceneCounter>("Convoy/Tail/Door").value, 2);
  const SceneProbe& convoy = Get<SceneProbe>("Convoy");
  // A template's references can reach into the templates nested inside it.
  EXPECT_EQ(convoy.buddy.get(), &Object("Convoy/Tail/Door"));
  ASSERT_EQ(convoy.stops.size(), 2u);
  EXPECT_EQ(convoy.stops[0].get(), &Object("Convoy/Lead"));
  EXPECT_EQ(convoy.stops[1].get(), &Object("Convoy/Tail"));
}

TEST_F(SceneLoadTest, AwakeRunsInFileOrderWithEveryFieldAndReferenceSet) {
  const SceneProbe& p = Get<SceneProbe>("Controls");
  // The buddy is the Gate, which comes later in the file, so references are resolved before the
  // first Awake runs.
  EXPECT_TRUE(p.awake_saw_buddy);
  EXPECT_EQ(p.awake_counter_value, 7);  // the gate's value, set before the gate's own Awake
  // The truck's probe sees the overridden 12, not the template's 2, so overrides are in place
  // before Awake as well.
  EXPECT_EQ(Get<SceneProbe>("Truck1").awake_counter_value, 12);
  // The inactive shed's lamp waits; the disabled fence still awakes.
  const std::vector<std::string> expected = {
      "Controls.SceneProbe", "Gate.SceneCounter", "Fence.SceneCounter", "Truck1.SceneCounter",
      "Truck1.SceneProbe",   "Door.SceneCounter", "Truck.SceneCounter", "Truck.SceneProbe",
      "Door.SceneCounter",   "Convoy.SceneProbe", "Lead.SceneCounter",  "Lead.SceneProbe",
      "Door.SceneCounter",   "Tail.SceneCounter", "Tail.SceneProbe",    "Door.SceneCounter",
      "Watcher.SceneProbe"};
  // An object's components come first, in the order written, then its children, then the next
  // object. The journal holds plain object names, so the doors of the four trucks all read "Door".
  EXPECT_EQ(awake_journal, expected);
}

TEST_F(SceneLoadTest, InstantiateBuildsATemplateWithItsReferencesBeforeReturning) {
  // Drops the entries from loading Yard, leaving only those of the new truck.
  awake_journal.clear();
  GameObject& yard = Object("Yard");
  GameObject* truck = director.Instantiate("Truck", &yard.transform());
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->transform().parent(), &yard.transform());
  // Awake has run for the truck and its door by the time Instantiate returns, so the caller can
  // use the result at once.
  EXPECT_EQ(awake_journal, (std::vector<std::string>{"Truck.SceneCounter", "Truck.SceneProbe",
                                                     "Door.SceneCounter"}));
  GameObject& door = truck->transform().Find("Door")->gameObject();
  EXPECT_EQ(truck->GetComponent<SceneProbe>()->buddy.get(), &door);

  GameObject* placed = director.Instantiate("Truck", Vec3(5, 0, 5), EulerToQuat({0, 180, 0}));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), Vec3(5, 0, 5));
  // The door sits 1 above its truck, and a half turn about the vertical axis leaves that height
  // alone.
  EXPECT_NEAR(placed->transform().Find("Door")->position().y, 1, 1e-5);
  // Each call builds objects of its own; nothing is shared between the two trucks.
  EXPECT_NE(placed->transform().Find("Door"), truck->transform().Find("Door"));
}

TEST_F(SceneLoadTest, InstantiateOfAMissingOrCyclicTemplateCreatesNothing) {
  LogCapture log;
  // Counted beforehand, so that a half-built truck left behind by a failed call would show up as
  // an extra root.
  const std::size_t roots = world.roots().size();
  EXPECT_EQ(director.Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(log.ContainsError("NoSuchTemplate"));
  EXPECT_EQ(director.Instantiate("CycleA"), nullptr);
  // The message gives the whole chain, ending with the template that came round again. Without
  // that check, building CycleA would never come to an end.
  EXPECT_TRUE(log.ContainsError("template cycle CycleA -> CycleB -> CycleA"));
  EXPECT_EQ(world.roots().size(), roots);
}

}  // namespace
}  // namespace ark
