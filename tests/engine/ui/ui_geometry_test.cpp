// What the interface draws, computed without GL: image fills, fading and text placement.

#include "engine/ui/ui_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/ui/ui_font.h"
#include "engine/ui/ui_text_layout.h"
#include "platform/button.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds up the triangles' areas, reading the vertices as a plain list with three per triangle. Each
// term is taken as an absolute value, so triangles of opposite winding cannot cancel out, but
// overlapping ones count twice. Testing `i + 2 < size` instead of subtracting from the unsigned
// size keeps an empty mesh from wrapping round; it yields 0.
float Area(const UiMesh& mesh) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const Vec2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position,
               c = mesh.vertices[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

class UiGeometryTest : public ::testing::Test {
 protected:
  // With anchors and pivot at the bottom left, the image covers (100,100) to (200,200) on the
  // 1920x1080 screen `Build` uses. The expected areas and edges below rest on that square of 10000
  // and its centre at (150,150).
  UiGeometryTest() {
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject& o = world.CreateObject("image", &canvas->transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 100};
    rt.sizeDelta = {100, 100};
    image = &o.AddComponent<Image>();
  }

  // Layout has to run first, as it fills the frame the mesh is built from. Both are made afresh on
  // each call, so a test can change a component and call this again to see the effect.
  UiMesh Build() {
    UiFrame frame;
    LayoutInterface(world, {1920, 1080}, frame);
    UiMesh mesh;
    BuildUiMesh(frame, {}, sprites, mesh);
    return mesh;
  }

  World world;
  GameObject* canvas = nullptr;
  Image* image = nullptr;
  UiAtlas atlas;
  // Constructed from `atlas`, so it must stay declared after it: members are initialised in
  // declaration order.
  SpriteAtlas sprites{atlas};
};

TEST_F(UiGeometryTest, RadialFillCoversItsShareOfTheSquare) {
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  // Sweeps that end on a corner or an edge's middle cut the square into exact shares.
  for (float amount : {0.0f, 0.125f, 0.25f, 0.625f, 1.0f}) {
    // At 0.125 the sweep runs from the bottom middle to the bottom-left corner, a triangle of 50 *
    // 50 / 2 = 1250. An amount such as 0.0625 would not fit this check: its triangle is about 518,
    // not 625, because equal angles do not cut equal areas from a square.
    image->fillAmount = amount;
    EXPECT_NEAR(Area(Build()), 10000 * amount, 0.5f) << amount;
  }
  // Clockwise from the bottom, the first quarter is the bottom-left one.
  image->fillAmount = 0.25f;
  // The loop may read from the temporary mesh because `vertices` is a data member, which keeps the
  // whole temporary alive; a getter returning a reference would not.
  for (const UiVertex& v : Build().vertices) {
    EXPECT_LE(v.position.x, 150.01f);
    EXPECT_LE(v.position.y, 150.01f);
  }
}

TEST_F(UiGeometryTest, LinearFillsShrinkFromTheirOrigin) {
  image->type = ImageType::Filled;
  // The fill method is left at its default, which must be horizontal for the x check below: 0.3 of
  // 100 leaves a strip from 170 to 200.
  image->fillAmount = 0.3f;
  image->fillOrigin = 1;  // from the right
  UiMesh mesh = Build();
  EXPECT_NEAR(Area(mesh), 3000, 0.5f);
  for (const UiVertex& v : mesh.vertices) EXPECT_GE(v.position.x, 169.99f);
  image->fillMethod = FillMethod::Vertical;
  image->fillOrigin = 0;  // from the bottom
  mesh = Build();
  for (const UiVertex& v : mesh.vertices) EXPECT_LE(v.position.y, 130.01f);
}

TEST_F(UiGeometryTest, GroupAlphaAndButtonTintColourTheImage) {
  image->color = {1, 0.5f, 0.5f, 0.8f};
  canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
  Button& button = image->gameObject().AddComponent<Button>();
  // Puts the button in its pressed state directly, so no pointer or frame step is needed.
  button.BeginHold();
  const UiMesh mesh = Build();
  ASSERT_FALSE(mesh.vertices.empty());
  const Color c = mesh.vertices.front().color;
  // 0.8 from the image times 0.5 from the group, which also needs the pressed tint to leave alpha
  // unchanged.
  EXPECT_NEAR(c.a, 0.4f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f * button.pressedColor.g, 1e-5f);
  canvas->GetComponent<CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Build().vertices.empty());  // nothing to draw, though still pressable
}

TEST(TextLayout, WrapsAtTheWidthAndCentresEachLine) {
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "DejaVu Sans is not installed";
  UiAtlas atlas;
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(kFont, atlas, error)) << error;
  const Rect box{{100, 100}, {300, 500}};
  const float pad = 6.0f * 40 / Font::kBasePixels;  // quads carry the glyphs' distance margin
  const float line = font.lineHeight() * 40 / Font::kBasePixels;
  auto extent = [](const std::vector<GlyphQuad>& quads) {
    // Starts inside out so that the first quad replaces both corners. With no quads it stays that
    // way.
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const GlyphQuad& q : quads) {
      r.min = glm::min(r.min, q.rect.min);
      r.max = glm::max(r.max, q.rect.max);
    }
    return r;
  };
  const Rect wrapped = extent(LayoutText(font, "lead the cow into the truck", box,
                                         {40, TextAnchor::MiddleCenter, true, 1}));
  const Rect single = extent(
      LayoutText(font, "lead the cow into the truck", box, {40, TextAnchor::UpperLeft, false, 1}));
  EXPECT_GE(wrapped.min.x, box.min.x - pad);
  EXPECT_LE(wrapped.max.x, box.max.x + pad);
  // Going from one line to n adds about n - 1 line heights, so 1.8 lies between two lines and
  // three.
  EXPECT_GT(wrapped.size().y, single.size().y + 1.8f * line)
      << "the words should take three lines or more";
  // The extent follows the glyph quads, not the line boxes, and these words have no descenders, so
  // the block's middle can sit somewhat off the box's.
  EXPECT_NEAR(wrapped.center().y, box.center().y, line * 0.5f);
  EXPECT_NEAR(wrapped.center().x, box.center().x, 20);
  EXPECT_GT(single.max.x, box.max.x + pad) << "without wrapping the line runs past the box";
  EXPECT_NEAR(single.max.y, box.max.y, line * 0.5f);
}

}  // namespace
}  // namespace ark
