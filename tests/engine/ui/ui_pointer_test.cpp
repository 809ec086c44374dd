// Pointer presses on interface widgets, headless: the renderer without a window lays out the
// canvases and hands this frame's pointers to the controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "platform/world.h"

namespace ark {
namespace {

// Receives a slider's value through a binding, as a settings screen's volume operation does.
class VolumeProbe : public Component {
 public:
  // Keeps every report in order, so a test can check how many came as well as their values.
  std::vector<float> heard;
  void SetVolume(float volume) { heard.push_back(volume); }
};

}  // namespace

// Stands between two unnamed namespaces, so the macro expands directly in `ark`. The name given
// here is the one the slider's binding uses, so the two strings must match.
ARK_REGISTER_COMPONENT(VolumeProbe, { t.Op("SetVolume", &VolumeProbe::SetVolume); })

namespace {

class UiPointerTest : public ::testing::Test {
 protected:
  UiPointerTest() {
    // The renderer is a system of the world, so layout and pointer handling happen inside
    // `world.Step`. Input queued by a test has no effect on the controls until then.
    world.AddSystem(CreateRenderer(world, {.headless = true, .width = 1920, .height = 1080}));
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // A widget centred at `center` (canvas units; the canvas matches the screen here).
  GameObject& Widget(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    // Without a parent the widget goes on the fixture's canvas. With one, `center` counts from the
    // parent's bottom-left corner: {200, 200} in a 400x400 parent is the parent's middle. The
    // pivot keeps its default, which has to be the centre.
    GameObject& o = world.CreateObject(name, parent ? parent : &canvas->transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    return o;
  }

  Button& Control(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    GameObject& o = Widget(name, center, size, parent);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    // Copies `name` into the listener, as the parameter is gone by the time a press calls it.
    b.AddListener([this, name] { pressed.push_back(name); });
    return b;
  }

  // Queues the press and the release before a single step, so a touch that begins and ends within
  // one frame must still count. Tests that look at the held state step between the two instead.
  void Tap(Vec2 at) {
    world.input().PointerDown(1, at);
    world.input().PointerUp(1, at);
    world.Step(0.02f);
  }

  // Declared before `world`, so it is destroyed after the world and the listeners that write to
  // it.
  std::vector<std::string> pressed;
  World world;
  GameObject* canvas = nullptr;
};

TEST_F(UiPointerTest, TopmostControlUnderThePointerIsPressed) {
  // Spans 300 to 700 on both axes, while the upper control spans 500 to 700, so (380, 380) hits
  // this one alone.
  Control("below", {500, 500}, {400, 400});
  Control("above", {600, 600}, {200, 200});
  Tap({600, 600});   // inside both: the later sibling is drawn on top
  Tap({380, 380});   // only in the lower one
  Tap({1500, 900});  // in neither
  EXPECT_EQ(pressed, (std::vector<std::string>{"above", "below"}));
}

TEST_F(UiPointerTest, CanvasOfHigherSortingOrderIsOnTopWhateverItsCreationOrder) {
  GameObject& front = world.CreateObject("Front");
  front.AddComponent<Canvas>().sortingOrder = 5;
  Control("front", {500, 500}, {200, 200}, &front.transform());
  Control("back", {500, 500}, {200, 200});
  Tap({500, 500});
  EXPECT_EQ(pressed, (std::vector<std::string>{"front"}));
}

TEST_F(UiPointerTest, NonInteractableControlOnTopTakesThePressAndDoesNothing) {
  Control("below", {500, 500}, {400, 400});
  // Covers the tapped point above "below", so an empty result means the press was neither acted on
  // nor passed down.
  Control("disabled", {500, 500}, {200, 200}).interactable = false;
  Tap({500, 500});
  EXPECT_TRUE(pressed.empty());
  GameObject& group_owner = Widget("group", {1200, 500}, {400, 400});
  // The lock is on the parent and must reach the button inside. The second tap at x = 1200 is well
  // outside "below", so the first half cannot affect it.
  group_owner.AddComponent<CanvasGroup>().interactable = false;
  Control("in a locked group", {200, 200}, {100, 100}, &group_owner.transform());
  Tap({1200, 500});
  EXPECT_TRUE(pressed.empty());
}

TEST_F(UiPointerTest, TransparentGroupStillReceivesPressesUnlessItStopsBlocking) {
  Control("below", {500, 500}, {400, 400});
  GameObject& panel = Widget("panel", {500, 500}, {400, 400});
  auto& group = panel.AddComponent<CanvasGroup>();
  group.alpha = 0;
  Control("invisible", {200, 200}, {100, 100}, &panel.transform());
  Tap({500, 500});
  // Changed between taps on the same point. The group is still fully transparent, so the different
  // result comes from this flag and not from alpha.
  group.blocksRaycasts = false;
  Tap({500, 500});
  EXPECT_EQ(pressed, (std::vector<std::string>{"invisible", "below"}));
}

TEST_F(UiPointerTest, PlainTextDoesNotBlockButAnOpaqueImageDoes) {
  Control("button", {500, 500}, {400, 400});
  Widget("caption", {500, 500}, {400, 100}).AddComponent<Text>().text = "Play";
  Tap({500, 500});
  // Has no button, yet swallows the second tap, so the list still holds just the press from the
  // first.
  Widget("cover", {500, 500}, {400, 400}).AddComponent<Image>();
  Tap({500, 500});
  EXPECT_EQ(pressed, (std::vector<std::string>{"button"}));
}

TEST_F(UiPointerTest, PressFiresOnReleaseOverTheSameControlAndShowsThePressedLook) {
  Button& b = Control("button", {500, 500}, {200, 200});
  world.input().PointerDown(1, {500, 500});
  // Stepping before the release lets the held state be seen: the pressed look is on, but the
  // listener has not run.
  world.Step(0.02f);
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(b.tint(), b.pressedColor);
  EXPECT_TRUE(pressed.empty());
  world.input().PointerMove(1, {900, 900});  // slid off
  // The move and the release arrive in one step. The hold must end without a press, because the
  // release point is outside the control's 400 to 600 span.
  world.input().PointerUp(1, {900, 900});
  world.Step(0.02f);
  EXPECT_FALSE(b.isPressed());
  EXPECT_TRUE(pressed.empty());
  world.input().PointerDown(1, {500, 500});
  world.Step(0.02f);
  // Ten pixels of drift stays within the same control, so this one counts.
  world.input().PointerUp(1, {510, 490});
  world.Step(0.02f);
  EXPECT_EQ(pressed, (std::vector<std::string>{"button"}));
}

TEST_F(UiPointerTest, ControlSwitchedOffWhileHeldIsNotPressed) {
  Button& b = Control("button", {500, 500}, {200, 200});
  world.input().PointerDown(1, {500, 500});
  world.Step(0.02f);
  // Switched off between the frames of press and release, with the pointer still over it. The
  // object itself survives, so `b` can still be read afterwards.
  b.gameObject().SetActive(false);
  world.input().PointerUp(1, {500, 500});
  world.Step(0.02f);
  EXPECT_TRUE(pressed.empty());
  EXPECT_FALSE(b.isPressed());
}

TEST_F(UiPointerTest, SliderFollowsTheDragAndReportsItsValue) {
  GameObject& o = Widget("volume", {960, 540}, {1000, 50});
  Slider& slider = o.AddComponent<Slider>();
  VolumeProbe& probe = o.AddComponent<VolumeProbe>();
  // Binds to the object carrying the probe and names the operation as registered above.
  slider.onValueChanged.push_back({&o, "", "SetVolume", {}});
  GameObject& fill = Widget("fill", {0, 0}, {0, 0}, &o.transform());
  slider.fillRect = fill.GetComponent<RectTransform>();
  // The fill starts with anchors spanning the slider and no size of its own, so its edges lie
  // exactly on its anchors.
  fill.GetComponent<RectTransform>()->anchorMax = {1, 1};
  // The slider is 1000 wide around 960, so it runs from 460 to 1460, and 250 px in is a quarter.
  world.input().PointerDown(1, {460 + 250, 540});
  world.Step(0.02f);
  EXPECT_NEAR(slider.value, 0.25f, 1e-4f);
  // Unclamped this would be (2000 - 460) / 1000 = 1.54. The drag goes on although the pointer has
  // left the slider.
  world.input().PointerMove(1, {2000, 540});  // past the end: clamped
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(slider.value, 1.0f);
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->screenRect().max.x, 1460);
  world.input().PointerUp(1, {2000, 540});
  world.Step(0.02f);  // no change: no further report
  // Stops the test if the count is wrong, since the lines below index both entries.
  ASSERT_EQ(probe.heard.size(), 2u);
  EXPECT_NEAR(probe.heard[0], 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(probe.heard[1], 1.0f);
}

TEST_F(UiPointerTest, ItemsScrolledOutOfTheViewCannotBePressed) {
  GameObject& view = Widget("view", {960, 540}, {400, 400});
  auto& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = world.CreateObject("content", &view.transform());
  auto& rt = content.AddComponent<RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 0};
  auto& stack = content.AddComponent<VerticalLayoutGroup>();
  // Ten items of 100 make the content 1000 tall in a view of 400, leaving 600 to scroll.
  stack.fitContentHeight = true;
  for (int i = 0; i < 10; ++i) {
    GameObject& item = world.CreateObject("item" + std::to_string(i), &content.transform());
    item.AddComponent<RectTransform>().sizeDelta = {0, 100};
    item.AddComponent<Image>();
    item.AddComponent<Button>().AddListener(
        [this, i] { pressed.push_back("item" + std::to_string(i)); });
  }
  scroll.content = &rt;
  // The view spans 340 to 740 in y and starts at the top, so item 0 lies at 640 to 740 and item 4
  // at 240 to 340, just under the view.
  Tap({960, 690});                        // top of the view: the first item
  Tap({960, 300});                        // below the view: item 4 lies here but is clipped away
  scroll.verticalNormalizedPosition = 0;  // scrolled to the bottom: items 6..9 show
  // At the bottom the content's lower edge meets the view's at 340, which puts item 9 at 340 to
  // 440.
  Tap({960, 390});
  EXPECT_EQ(pressed, (std::vector<std::string>{"item0", "item9"}));
}

TEST_F(UiPointerTest, DraggingAScrollViewLetsGoOfTheButtonUnderThePointer) {
  GameObject& view = Widget("view", {960, 540}, {400, 400});
  auto& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = world.CreateObject("content", &view.transform());
  auto& rt = content.AddComponent<RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 1200};
  scroll.content = &rt;
  // The content's bottom edge is at 740 - 1200 = -460, so the item is centred at y = 540, right
  // under the first pointer position.
  Button& item = Control("item", {200, 1000}, {400, 200}, &content.transform());
  world.input().PointerDown(1, {960, 540});
  world.Step(0.02f);
  EXPECT_TRUE(item.isPressed());
  world.input().PointerMove(1, {960, 740});  // 200 px up of 800 px of room
  world.Step(0.02f);
  EXPECT_FALSE(item.isPressed());
  // The position starts at 1, the top, and falls by 200 / 800.
  EXPECT_NEAR(scroll.verticalNormalizedPosition, 0.75f, 1e-4f);
  // The item has moved up with the content and is again centred under the pointer, so being over
  // the same control is not enough: the drag must already have ended the hold.
  world.input().PointerUp(1, {960, 740});
  world.Step(0.02f);
  EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace ark
