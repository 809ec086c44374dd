// Canvas scaling, anchoring and layout groups, computed without a window.

#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

// Uses one point for both anchors and the pivot, so that point of the widget is placed relative to
// the same point of its parent, and `size` is the real size. For example, {1, 1} with position
// {-50, -50} puts the top-right corner 50 units in from the parent's top-right corner.
RectTransform& Place(World& world, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rt = world.CreateObject("widget", &parent).AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f);
  EXPECT_NEAR(r.min.y, min.y, 0.01f);
  EXPECT_NEAR(r.max.x, max.x, 0.01f);
  EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

struct ScaleCase {
  Vec2 screen;
  // 0 takes the scale from the width, 1 from the height, and values between blend the two.
  float match;
  float scale;  // expected screen pixels per canvas unit
};

TEST(CanvasScaling, ReferenceResolutionFitsPhoneAndDesktopScreens) {
  // The scales assume the canvas's default reference of 1920x1080: 1280 / 1920 is 2/3 and 2400 /
  // 1920 is 1.25. The halfway blend is the geometric mean, sqrt(1.25 * 1) = 1.118, and the
  // tolerance below is tight enough to tell it from the plain average, 1.125.
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},
      {{1280, 720}, 0.5f, 2.0f / 3.0f},
      {{1280, 720}, 0.0f, 2.0f / 3.0f},
      {{2400, 1080}, 0.0f, 1.25f},             // keeps the reference width
      {{2400, 1080}, 1.0f, 1.0f},              // keeps the reference height
      {{2400, 1080}, 0.5f, std::sqrt(1.25f)},  // the blend of the two
  };
  for (const ScaleCase& c : cases) {
    World world;
    GameObject& root = world.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    RectTransform& corner = Place(world, root.transform(), {1, 1}, {-50, -50}, {200, 100});
    RectTransform& middle = Place(world, root.transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    UiFrame frame;
    LayoutInterface(world, c.screen, frame);
    // Names the case in failures, including those from `ExpectRect`, whose own lines are the same
    // for every case.
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    // Offsets and sizes are both in canvas units, so both scale. At 1280x720 the corner lies 33.33
    // px in from the top right and the widget measures 133.33 by 66.67 px.
    const Vec2 top_right = c.screen - Vec2(50 * c.scale);
    ExpectRect(corner.screenRect(), top_right - Vec2(200, 100) * c.scale, top_right);
    EXPECT_NEAR(middle.screenRect().center().x, c.screen.x / 2, 0.01f);
    EXPECT_NEAR(middle.screenRect().size().y, 300 * c.scale, 0.01f);
  }
}

TEST(CanvasLayout, StretchedAnchorsPivotAndLocalScale) {
  World world;
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  auto& bar = world.CreateObject("bar", &root.transform()).AddComponent<RectTransform>();
  // The x anchors span the parent, so `sizeDelta.x` is added to its width: 1920 - 100 = 1820. The
  // y anchors coincide, so `sizeDelta.y` is the height itself.
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  bar.sizeDelta = {-100, 120};  // 50 in from each side, 120 tall, along the top
  RectTransform& badge = Place(world, bar.transform(), {0, 0.5f}, {20, 0}, {80, 80});
  badge.pivot = {0, 0.5f};
  badge.transform().SetLocalScale({2, 2, 1});  // grows about its pivot, at the left
  UiFrame frame;
  LayoutInterface(world, {1920, 1080}, frame);
  ExpectRect(bar.screenRect(), {50, 960}, {1870, 1080});
  // The pivot lands at (50 + 20, 1020), the bar's left middle plus the offset. Doubled to 160, the
  // badge reaches from 70 to 230 and 80 either way in y. Its top at 1100 passes both bar and
  // screen, since layout does not clip.
  ExpectRect(badge.screenRect(), {70, 940}, {230, 1100});
}

TEST(CanvasLayout, InactiveObjectsAndCanvasesAreLeftOut) {
  World world;
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Place(world, root.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
  Place(world, root.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
  root.transform().GetChild(1)->gameObject().SetActive(false);
  GameObject& hidden = world.CreateObject("Hidden");
  hidden.AddComponent<Canvas>();
  Place(world, hidden.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10})
      .gameObject()
      .AddComponent<Image>();
  // The child's own flag stays on, so it must be left out because of its inactive canvas object.
  hidden.SetActive(false);
  UiFrame frame;
  LayoutInterface(world, {1920, 1080}, frame);
  EXPECT_EQ(frame.elements.size(), 1u);
}

TEST(LayoutGroups, VerticalStackAndGridPlaceChildrenFromTheTop) {
  World world;
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  // The zero height is replaced by the fitted one. Since the pivot is at the top, the list grows
  // downwards, from 1080 to 800.
  RectTransform& list = Place(world, root.transform(), {0, 1}, {0, 0}, {500, 0});
  auto& stack = list.gameObject().AddComponent<VerticalLayoutGroup>();
  // Padding applies on both sides of each axis, so the rows get a width of 500 - 2 * 10 = 480 in
  // place of their own zero.
  stack.padding = {10, 20};
  stack.spacing = 5;
  stack.fitContentHeight = true;
  std::vector<RectTransform*> rows;
  for (float h : {100.0f, 50.0f, 80.0f})
    rows.push_back(&Place(world, list.transform(), {0, 0}, {0, 0}, {0, h}));
  RectTransform& board = Place(world, root.transform(), {1, 0}, {0, 0}, {330, 1000});
  auto& grid = board.gameObject().AddComponent<GridLayoutGroup>();
  grid.cellSize = {100, 100};
  grid.spacing = {10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i)
    cells.push_back(&Place(world, board.transform(), {0, 0}, {0, 0}, {1, 1}));
  UiFrame frame;
  LayoutInterface(world, {1920, 1080}, frame);
  // 20 + 100 + 5 + 50 + 5 + 80 + 20
  EXPECT_NEAR(list.screenRect().size().y, 280, 0.01f);
  // The first row starts 20 below the list's top: 1080 - 20 = 1060. The next starts 5 below this
  // one's bottom, at 955.
  ExpectRect(rows[0]->screenRect(), {10, 960}, {490, 1060});
  ExpectRect(rows[1]->screenRect(), {10, 905}, {490, 955});
  ExpectRect(rows[2]->screenRect(), {10, 820}, {490, 900});
  // Three columns fit in 330; the fourth cell starts the second row.
  ExpectRect(cells[2]->screenRect(), {1810, 900}, {1910, 1000});
  // Three columns need 3 * 100 + 2 * 10 = 320, a fourth would need 430. The board's left edge is
  // 1920 - 330 = 1590, and the second row starts one cell and one gap down, at 1000 - 110 = 890.
  // The cells' own 1x1 size is overridden.
  ExpectRect(cells[3]->screenRect(), {1590, 790}, {1690, 890});
}

}  // namespace
}  // namespace ark
