/*
 * Pins down the order in which a world calls component hooks, and when destruction, handles and
 * lookups take effect. Most tests attach a component that writes each hook to a journal shared
 * with the fixture, drive the world by fixed steps, and compare the whole journal. Holding the
 * lifecycle lets a test set a component up before its first hook; without it, Awake and OnEnable
 * run inside AddComponent. The last tests cover searching by name, path, tag and type, and adding
 * systems while systems are being run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Records every hook it receives as "<name>.<Hook>" in a shared journal.
class Recorder : public Component {
 public:
  // Stays null until the test sets it. Hooks that arrive earlier are dropped by Note().
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal and label are set after AddComponent returns. Unless the lifecycle is held, Awake
  // and OnEnable have already run on an active object and leave no entry.
  Recorder& AddRecorder(GameObject& object, std::string label) {
    auto& r = object.AddComponent<Recorder>();
    r.journal = &journal;
    r.label = std::move(label);
    return r;
  }
  std::vector<std::string> journal;  // declared first: the world's teardown still writes to it
  World world;
};

TEST_F(LifecycleTest, RunTimeComponentAwakesAtOnceAndStartsBeforeFirstUpdate) {
  GameObject& object = world.CreateObject("a");
  // The journal is attached after AddComponent returns, so Awake and OnEnable are checked by state.
  Recorder& r = AddRecorder(object, "a");
  EXPECT_TRUE(r.isActiveAndEnabled());
  world.Step(0.02f);
  world.Step(0.02f);
  // First frame: Start then Update (no FixedUpdate before Start), second frame adds FixedUpdate.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate",
                                               "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HeldLifecycleRunsAwakeAfterEveryFieldIsSet) {
  // While held, Awake waits, so the journal and label are in place when ReleaseLifecycle runs the
  // hooks.
  world.HoldLifecycle();
  GameObject& object = world.CreateObject("a");
  Recorder& r = AddRecorder(object, "a");
  GameObject& off = world.CreateObject("off");
  // An object that is inactive at release gets no hooks then; its Awake waits for the first
  // activation below.
  off.SetActive(false);
  AddRecorder(off, "off");
  EXPECT_TRUE(journal.empty());
  world.ReleaseLifecycle();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  EXPECT_TRUE(r.isActiveAndEnabled());

  journal.clear();
  off.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentDoesNotStartUntilEnabled) {
  world.HoldLifecycle();
  GameObject& object = world.CreateObject("a");
  Recorder& r = AddRecorder(object, "a");
  // Disabling the component does not hold back Awake, which depends on the object being active;
  // OnEnable and Start wait for the component.
  r.SetEnabled(false);
  world.ReleaseLifecycle();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
  world.Step(0.016f);
  EXPECT_EQ(journal.size(), 1u);
  r.SetEnabled(true);
  // One frame brings OnEnable, Start and the updates in order. No FixedUpdate is expected, as none
  // may come before Start.
  world.Step(0.016f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SetActiveCascadesThroughTheSubtreeAtOnce) {
  world.HoldLifecycle();
  GameObject& parent = world.CreateObject("p");
  GameObject& child = world.CreateObject("c", &parent.transform());
  GameObject& grandchild = world.CreateObject("g", &child.transform());
  AddRecorder(parent, "p");
  AddRecorder(child, "c");
  Recorder& g = AddRecorder(grandchild, "g");
  world.ReleaseLifecycle();
  journal.clear();

  parent.SetActive(false);
  // Hooks run from the parent down, and all of them before SetActive returns.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
  EXPECT_FALSE(grandchild.activeInHierarchy());
  // The grandchild's own switch is still on; it is inactive only because of an ancestor.
  EXPECT_TRUE(grandchild.activeSelf());

  journal.clear();
  // The grandchild is already inactive through its ancestor, so turning its own switch off calls
  // no hook. It does keep the grandchild out when the parent comes back.
  grandchild.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
  EXPECT_FALSE(g.isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& object = world.CreateObject("a");
  world.CreateObject("child", &object.transform());
  Recorder& r = AddRecorder(object, "a");
  Handle<GameObject> handle = object;
  Handle<Recorder> component = r;
  world.Step(0.02f);
  journal.clear();

  // Destroy is called between frames, so the object lives through the whole next step: it gets its
  // updates, then OnDisable and OnDestroy. The handles to the object and its component empty
  // together, and the child goes with its parent.
  world.Destroy(object);
  EXPECT_TRUE(handle);  // still there until the frame ends
  world.Step(0.02f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  EXPECT_EQ(world.Find("child"), nullptr);
  // The object still takes part in the frame it was destroyed in.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate",
                                               "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInScaledTime) {
  GameObject& object = world.CreateObject("a");
  Handle<GameObject> handle = object;
  world.Destroy(object, 1.0f);
  // Ten steps use up 0.5 s of the 1 s delay. The hundred steps at scale zero add nothing, and
  // eleven more bring the total to 1.05 s, a little past the due time so that rounding cannot
  // matter.
  for (int i = 0; i < 10; ++i) world.Step(0.05f);
  EXPECT_TRUE(handle);
  world.time().SetTimeScale(0);
  for (int i = 0; i < 100; ++i) world.Step(0.05f);
  EXPECT_TRUE(handle);
  world.time().SetTimeScale(1);
  for (int i = 0; i < 11; ++i) world.Step(0.05f);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, HandleOfAReusedSlotStaysEmpty) {
  GameObject& first = world.CreateObject("first");
  Handle<GameObject> old = first;
  world.DestroyImmediate(first);
  // The new object may take over the storage of the destroyed one. The old handle must stay empty
  // even then, so a handle has to tell successive occupants of a slot apart.
  GameObject& second = world.CreateObject("second");
  EXPECT_FALSE(old);
  EXPECT_EQ(Handle<GameObject>(second)->name(), "second");
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject& object = world.CreateObject("a");
  Recorder& r = AddRecorder(object, "a");
  // Destroys the component alone; its object must still be found by name afterwards.
  world.Destroy(r);
  world.Step(0.02f);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_NE(world.Find("a"), nullptr);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  class Spawner : public Component {
   public:
    std::vector<std::string>* journal = nullptr;
    void Update() override {
      // Spawns once, or every frame would add another recorder and the journal would hold more
      // than one set of hooks.
      if (done) return;
      done = true;
      auto& r = gameObject().AddComponent<Recorder>();
      r.journal = journal;
      r.label = "spawned";
    }
    bool done = false;
  };
  GameObject& object = world.CreateObject("a");
  object.AddComponent<Spawner>().journal = &journal;
  world.Step(0.01f);
  // The spawned component's Awake and OnEnable ran before its journal was set. An empty journal
  // therefore shows that it got no Start, Update or LateUpdate in the frame that created it.
  EXPECT_TRUE(journal.empty());
  world.Step(0.01f);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

TEST(WorldFind, ByNamePathTagAndType) {
  World world;
  GameObject& root = world.CreateObject("Root");
  GameObject& child = world.CreateObject("Child", &root.transform());
  GameObject& leaf = world.CreateObject("Leaf", &child.transform());
  leaf.SetTag("Player");
  child.AddComponent<Recorder>();
  // A bare name matches at any depth. A path with slashes given to the world starts from a root,
  // while Transform::Find starts below the transform it is called on.
  EXPECT_EQ(world.Find("Leaf"), &leaf);
  EXPECT_EQ(world.Find("Root/Child/Leaf"), &leaf);
  EXPECT_EQ(world.FindWithTag("Player"), &leaf);
  EXPECT_EQ(world.FindObjectOfType<Recorder>()->gameObject().name(), "Child");
  EXPECT_EQ(root.transform().GetChild(0), &child.transform());
  EXPECT_EQ(root.transform().Find("Child/Leaf"), &leaf.transform());

  // Switching off the middle object hides the leaf as well, though the leaf's own switch is still
  // on. Lookups skip it unless they ask for inactive objects.
  child.SetActive(false);
  EXPECT_EQ(world.Find("Leaf"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.FindIncludingInactive("Root/Child/Leaf"), &leaf);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

TEST(WorldSystems, ASystemAddedDuringAnotherSystemsTurnIsSafe) {
  class Counting : public WorldSystem {
   public:
    int frames = 0;
    void EndFrame() override { ++frames; }
  };
  class Spawning : public WorldSystem {
   public:
    explicit Spawning(World& world) : world_(world) {}
    void EndFrame() override {
      // Adds 64 systems while the world is in the middle of calling EndFrame on its systems,
      // enough to make a growing list move its storage. The check on added_ keeps later frames
      // from adding more.
      for (int i = 0; i < 64 && added_ == 0; ++i) world_.AddSystem(std::make_unique<Counting>());
      added_ = 64;
    }

   private:
    World& world_;
    int added_ = 0;
  };
  World world;
  world.AddSystem(std::make_unique<Spawning>(world));
  world.Step(0.02f);
  world.Step(0.02f);
  // At least one, as the test leaves open whether a system added during a frame already takes part
  // in that frame.
  EXPECT_GE(world.GetSystem<Counting>()->frames, 1);
}

}  // namespace
}  // namespace ark
