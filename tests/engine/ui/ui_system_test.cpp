// The interface's frame step lays out again whenever something the layout reads changed.

#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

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

  ui.Step(world, {960, 540});  // the screen
  EXPECT_FLOAT_EQ(rt.screenRect().size().x, 150);

  widget.transform().SetLocalScale({2, 1, 1});  // the object's scale
  ui.Step(world, {960, 540});
  EXPECT_FLOAT_EQ(rt.screenRect().size().x, 300);

  widget.SetActive(false);  // an active flag
  ui.Step(world, {960, 540});
  EXPECT_TRUE(ui.frame().elements.empty());

  widget.SetActive(true);
  widget.AddComponent<Text>();  // a new widget part
  ui.Step(world, {960, 540});
  ASSERT_EQ(ui.frame().elements.size(), 1u);
  EXPECT_NE(ui.frame().elements.front().text, nullptr);
}

}  // namespace
}  // namespace ark
