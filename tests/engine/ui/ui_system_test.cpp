// The interface's frame step lays out again whenever something the layout reads changed.

#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

// Steps a UiSystem over small worlds and reads back its frame elements, the screen rectangles and,
// in the second half, layouts(), the count of whole layouts. Changes are made straight on the
// components and objects with no call to tell the system, so Step itself has to notice them. One
// widget first goes through several kinds of change; then UiLeafMoves builds a bigger interface to
// tell which changes move a single element and which lay everything out.
TEST(UiSystemStep, FollowsEveryChangeTheLayoutReads) {
  World world;
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  GameObject& widget = world.CreateObject("widget", &root.transform());
  auto& rt = widget.AddComponent<RectTransform>();
  rt.sizeDelta = {100, 50};
  widget.AddComponent<Image>();
  UiSystem ui;
  const Vec2 screen{1920, 1080};
  ui.Step(world, screen);
  ASSERT_EQ(ui.frame().elements.size(), 1u);
  EXPECT_FLOAT_EQ(rt.screenRect().size().x, 100);

  rt.sizeDelta = {300, 50};  // a field
  ui.Step(world, screen);
  EXPECT_FLOAT_EQ(rt.screenRect().size().x, 300);

  // Half the width and height halve the canvas scale: 300 units now cover 150 pixels, and the
  // doubled object scale below brings them back to 300.
  ui.Step(world, {960, 540});  // the screen
  EXPECT_FLOAT_EQ(rt.screenRect().size().x, 150);

  widget.transform().SetLocalScale({2, 1, 1});  // the object's scale
  ui.Step(world, {960, 540});
  EXPECT_FLOAT_EQ(rt.screenRect().size().x, 300);

  widget.SetActive(false);  // an active flag
  ui.Step(world, {960, 540});
  EXPECT_TRUE(ui.frame().elements.empty());

  widget.SetActive(true);
  // Image and Text on one object share one element, so the list still holds a single entry and
  // that entry gains its text.
  widget.AddComponent<Text>();  // a new widget part
  ui.Step(world, {960, 540});
  ASSERT_EQ(ui.frame().elements.size(), 1u);
  EXPECT_NE(ui.frame().elements.front().text, nullptr);
}

// A minimap with its marker, a label beside it and a list laid out by a group.
class UiLeafMoves : public testing::Test {
 protected:
  GameObject& Widget(const char* name, GameObject& parent, Vec2 size) {
    GameObject& object = world.CreateObject(name, &parent.transform());
    object.AddComponent<RectTransform>().sizeDelta = size;
    object.AddComponent<Image>();
    return object;
  }
  // The reference points into the system's own frame, so callers copy the rect out before the next
  // Step. A miss is recorded as a failure and the first element is returned, which needs a frame
  // that isn't empty.
  const UiElement& ElementOf(const UiSystem& system, const GameObject& object) const {
    for (const UiElement& e : system.frame().elements)
      if (e.object == &object) return e;
    ADD_FAILURE() << object.name() << " is not laid out";
    return system.frame().elements.front();
  }
  // Where a whole layout from scratch places `object`.
  Rect FreshRect(const GameObject& object) {
    // A system with no earlier frame has nothing to reuse, so its first Step lays out everything.
    UiSystem fresh;
    fresh.Step(world, screen);
    return ElementOf(fresh, object).rect;
  }

  // Declared first because the members below create their objects in it as they are initialised,
  // parents before children.
  World world;
  const Vec2 screen{1280, 720};
  GameObject& canvas = [this]() -> GameObject& {
    GameObject& object = world.CreateObject("Canvas");
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().referenceResolution = {1280, 720};
    return object;
  }();
  GameObject& map = Widget("Minimap", canvas, {200, 200});
  GameObject& marker = Widget("Marker", map, {16, 16});
  GameObject& label = Widget("Label", canvas, {300, 40});
  GameObject& list = [this]() -> GameObject& {
    GameObject& object = Widget("List", canvas, {300, 200});
    object.AddComponent<VerticalLayoutGroup>();
    return object;
  }();
  GameObject& row = Widget("Row", list, {300, 30});
};

TEST_F(UiLeafMoves, AMovingMarkerIsPlacedAloneAndAnythingWithDependentsLaysOutWhole) {
  UiSystem ui;
  ui.Step(world, screen);
  ASSERT_EQ(ui.layouts(), 1);
  const Rect label_rect = ElementOf(ui, label).rect;

  auto& mark = *marker.GetComponent<RectTransform>();
  // On the 200 by 200 map the first anchor lies 40 across and 140 up; the offset then makes that
  // 43 and 138.
  for (const Vec2 point : {Vec2(0.2f, 0.7f), Vec2(0.9f, 0.1f)}) {
    mark.anchorMin = mark.anchorMax = point;
    mark.anchoredPosition = {3, -2};
    ui.Step(world, screen);
    EXPECT_EQ(ui.layouts(), 1) << "a marker move laid the whole interface out";
    // Copied before FreshRect runs a second system over the same world.
    const Rect placed = ElementOf(ui, marker).rect;
    const Rect fresh = FreshRect(marker);
    EXPECT_EQ(placed.min, fresh.min);
    EXPECT_EQ(placed.max, fresh.max);
    EXPECT_EQ(mark.screenRect().min, fresh.min);
    EXPECT_EQ(ElementOf(ui, label).rect.min, label_rect.min);
  }

  map.GetComponent<RectTransform>()->sizeDelta = {260, 260};  // the marker depends on it
  ui.Step(world, screen);
  EXPECT_EQ(ui.layouts(), 2);
  EXPECT_EQ(ElementOf(ui, marker).rect.min, FreshRect(marker).min);

  row.GetComponent<RectTransform>()->sizeDelta = {300, 60};  // a leaf its group places
  ui.Step(world, screen);
  EXPECT_EQ(ui.layouts(), 3);

  marker.transform().SetLocalScale({2, 2, 1});  // a scale scales what lies under it
  ui.Step(world, screen);
  EXPECT_EQ(ui.layouts(), 4);

  ui.Step(world, screen);  // nothing changed
  EXPECT_EQ(ui.layouts(), 4);
}

}  // namespace
}  // namespace ark
