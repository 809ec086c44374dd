// Renders a small scene in a real window on a virtual display and checks the screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <memory>

#include "platform/application.h"
#include "platform/render.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "platform/world.h"
#include "support/window_xvfb.h"

namespace ark {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr Color kSky{0.55f, 0.80f, 0.97f, 1};

// Pixels are packed without padding, three bytes each, row after row from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Color At(int x, int y) const {  // y from the top, as in the file
    // At width 640, pixel (320, 2) starts at byte (2 * 640 + 320) * 3 = 4800. Nothing checks the
    // range, so callers must stay inside the picture.
    const auto i = static_cast<std::size_t>((y * width + x) * 3);
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
  }
};

Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  // The last argument asks for three channels whatever the file holds; `channels` receives the
  // file's own count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  // If loading fails, data is null and rgb stays empty. The size checks in the test must therefore
  // come before the first call of At.
  if (data) p.rgb.assign(data, data + p.width * p.height * 3);
  stbi_image_free(data);
  return p;
}

// The positions, colours and label rectangle here are repeated as numbers in the test below, so
// change both together.
void BuildScene(World& world) {
  GameObject& camera = world.CreateObject("Camera");
  camera.transform().SetPosition({0, 2, -10});
  Camera& c = camera.AddComponent<Camera>();
  c.backgroundColor = kSky;
  GameObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  GameObject& ground = world.CreateObject("Ground");
  ground.AddComponent<MeshRenderer>().mesh = "plane";
  ground.GetComponent<MeshRenderer>()->color = {0.45f, 0.75f, 0.35f, 1};
  // A blue box in front of the red one, drawn first: only depth keeps it in front.
  GameObject& front = world.CreateObject("BlueBox");
  front.transform().SetPosition({-2, 1, -4});
  front.AddComponent<MeshRenderer>().color = {0, 0, 1, 1};
  GameObject& behind = world.CreateObject("GreenBoxBehind");
  behind.transform().SetPosition({-3, 1.5f, 4});
  // Four wide and four high, it reaches from x = -5 to -1 and y = -0.5 to 3.5, well past the edges
  // of the blue box.
  behind.transform().SetLocalScale({4, 4, 1});
  behind.AddComponent<MeshRenderer>().color = {0, 1, 0, 1};
  GameObject& box = world.CreateObject("RedBox");
  box.transform().SetPosition({3, 1, 0});
  box.transform().SetLocalScale({2, 2, 2});
  box.AddComponent<MeshRenderer>().color = {1, 0, 0, 1};
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& label = world.CreateObject("Label", &canvas.transform());
  auto& rt = label.AddComponent<RectTransform>();
  // Anchors and pivot in the top-left corner make the offsets count from there: the rectangle
  // covers x 40 to 640 and y 40 to 160 in canvas units, the same bounds the pixel count uses.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
  rt.anchoredPosition = {40, -40};
  rt.sizeDelta = {600, 120};
  auto& text = label.AddComponent<Text>();
  text.text = "HAUL";
  text.fontSize = 100;
  text.color = {0, 0, 0, 1};
}

// The parameter is the quality level handed to the renderer.
class RenderScreenshotTest : public ::testing::TestWithParam<int> {};

TEST_P(RenderScreenshotTest, SkyRedBoxOnTheRightNearBoxInFrontAndLabel) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  // Declared before the world, so that the display is up before the renderer opens its window and
  // is torn down only after the world is gone.
  testing::VirtualDisplay display;
  ASSERT_TRUE(display.running());
  World world;
  BuildScene(world);
  auto& renderer =
      static_cast<Renderer&>(world.AddSystem(CreateRenderer(world, {.headless = false,
                                                                    .width = kWidth,
                                                                    .height = kHeight,
                                                                    .quality = GetParam(),
                                                                    .vsync = false})));
  ASSERT_FALSE(renderer.headless());
  world.Step(0.02f);
  // Quality level and process id in the name keep test processes running side by side from
  // overwriting each other's picture.
  const auto path =
      std::filesystem::temp_directory_path() /
      ("ark_screenshot_q" + std::to_string(GetParam()) + "_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(renderer.Screenshot(path.string()));
  const Picture picture = Load(path.string());
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);

  // Two rows below the top edge, halfway across: right of the label and above the ground, so only
  // sky can be here.
  const Color top = picture.At(kWidth / 2, 2);
  EXPECT_NEAR(top.r, kSky.r, 0.02f);
  EXPECT_NEAR(top.g, kSky.g, 0.02f);
  EXPECT_NEAR(top.b, kSky.b, 0.02f);

  // The box's centre, projected: it must lie right of the middle, since +X is screen right.
  const Camera& camera = *world.Find("Camera")->GetComponent<Camera>();
  const Vec3 at = camera.WorldToViewportPoint({3, 1, 0}, static_cast<float>(kWidth) / kHeight);
  EXPECT_GT(at.x, 0.55f);
  // Viewport y grows upwards and picture rows grow downwards, hence 1 - y.
  const Color box =
      picture.At(static_cast<int>(at.x * kWidth), static_cast<int>((1 - at.y) * kHeight));
  EXPECT_GT(box.r, 0.4f);
  EXPECT_LT(box.g, 0.15f);
  EXPECT_LT(box.b, 0.15f);
  // The same height, reflected about the vertical middle. In a mirrored picture the red box would
  // be here and red would far exceed green.
  const Color mirrored =
      picture.At(static_cast<int>((1 - at.x) * kWidth), static_cast<int>((1 - at.y) * kHeight));
  EXPECT_LT(mirrored.r - mirrored.g, 0.3f) << "the box is drawn mirrored";

  const Vec3 near = camera.WorldToViewportPoint({-2, 1, -4}, static_cast<float>(kWidth) / kHeight);
  const Color blue =
      picture.At(static_cast<int>(near.x * kWidth), static_cast<int>((1 - near.y) * kHeight));
  EXPECT_GT(blue.b, 0.4f) << "the nearer box shows in front of the one behind it";
  // A green value this high would mean that the box behind, or the ground, had been drawn over the
  // blue one.
  EXPECT_LT(blue.g, 0.3f);

  // The label's letters are dark pixels in its rectangle at the top-left; the sky beside it
  // has none.
  const float scale = static_cast<float>(kHeight) / 1080;  // canvas match 0.5 at 16:9
  // The scale is 360 / 1080 = 1/3, so rows 13 to 52 are scanned. Dark pixels left of x = 213 count
  // as letters, and any further right would count against the test.
  int letters = 0, elsewhere = 0;
  for (int y = static_cast<int>(40 * scale); y < static_cast<int>(160 * scale); ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool dark = picture.At(x, y).r < 0.2f;
      (x < static_cast<int>(640 * scale) ? letters : elsewhere) += dark ? 1 : 0;
    }
  EXPECT_GT(letters, 200);
  EXPECT_EQ(elsewhere, 0);
  std::filesystem::remove(path);
}

// Each level runs as a test of its own, with a fresh display, world and renderer.
INSTANTIATE_TEST_SUITE_P(QualityLevels, RenderScreenshotTest, ::testing::Values(0, 3, 4, 6));

}  // namespace
}  // namespace ark
