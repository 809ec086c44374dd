// One frame of a town: 2,000 drawn objects (ground, roads, houses, trees, vehicles, animals,
// cages), a route line, a minimap camera and a HUD of 40 widgets; drawn in a 1280 x 720
// window, and the same scene headless.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/render.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "platform/world.h"

namespace ark {
namespace {

// Builds a fixed town once and times how long the world takes to advance it frame by frame.
// BuildTown adds cameras, then scenery, then the HUD; RunFrames attaches the audio and render
// systems, steps a few untimed frames and then measures. The two benchmarks share that path and
// differ only in whether a window is asked for, so their figures compare the same scene. Scenery
// comes from a generator with a constant seed, which keeps the town identical from run to run. The
// minimap links two parts by name: a camera renders to "minimap" and a HUD picture shows that
// texture.
constexpr int kObjects = 2000;
// Layer numbers serve as bit positions in the minimap's cullingMask, so they must stay below 31
// for the int shift there.
constexpr int kRoadLayer = 11;
constexpr int kBuildingLayer = 14;

// A linear congruential generator that relies on unsigned wrap-around. Its state belongs to the
// instance, so each new Dice repeats the same sequence.
class Dice {
 public:
  float Next(float lo, float hi) {
    // The low 8 bits are dropped because they are the least random in such a generator; the 24
    // left fit a float exactly. Dividing by 2^24 gives a fraction from 0 to just under 1, scaled
    // onto lo to hi.
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  std::uint32_t state_ = 12345;
};

// The mesh name doubles as the object's name. Callers change layer, scale or path through the
// returned reference, which belongs to the world.
MeshRenderer& Model(World& world, const std::string& mesh, Vec3 at, float yaw, Color color) {
  GameObject& o = world.CreateObject(mesh);
  o.transform().SetPosition(at);
  o.transform().SetEulerAngles({0, yaw, 0});
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return r;
}

// The lift goes into the object's position, while the path points keep the height their caller
// gave them, 0 in Town.
void Road(World& world, Vec3 from, Vec3 to, float lift) {
  MeshRenderer& road = Model(world, "road", {0, lift, 0}, 0, {1, 1, 1, 1});
  road.path = {from, to};
  road.gameObject().SetLayer(kRoadLayer);
}

void Cameras(World& world) {
  GameObject& camera = world.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 16, -40});
  camera.transform().SetEulerAngles({22, 0, 0});
  auto& c = camera.AddComponent<Camera>();
  c.farClipPlane = 600;
  GameObject& map = world.CreateObject("Minimap Camera");
  map.transform().SetPosition({0, 150, 0});
  map.transform().SetEulerAngles({90, 0, 0});
  auto& m = map.AddComponent<Camera>();
  m.orthographic = true;
  m.orthographicSize = 120;
  m.targetTexture = "minimap";
  // Bits 11 and 14 give 2048 + 16384 = 18432. An object left off these two layers, such as a tree
  // or the ground, stays off the map.
  m.cullingMask = (1 << kRoadLayer) | (1 << kBuildingLayer);  // the map shows roads and houses
  m.depth = -1;
  GameObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({48, -35, 0});
  sun.AddComponent<Light>();
  auto& fog = world.CreateObject("Fog").AddComponent<Fog>();
  fog.startDistance = 120;
  // Fog ends at 450, short of the main camera's far plane at 600.
  fog.endDistance = 450;
}

// Roads along x and z every 60 m; everything else stands between them.
void Town(World& world) {
  // Counts every drawn object made so far, so that the filling loop below stops at exactly
  // kObjects. Anything added before that loop must be counted too.
  int count = 0;
  auto& ground = Model(world, "plane", {0, 0, 0}, 0, {0.55f, 0.8f, 0.42f, 1});
  ground.transform().SetLocalScale({60, 1, 60});
  ++count;
  for (int i = -3; i <= 3; ++i) {
    const float at = static_cast<float>(i) * 60;
    // The two directions get different heights, 0.02 and 0.03, so that crossing roads do not lie
    // in one plane with each other or with the ground at 0 and flicker.
    Road(world, {at, 0, -250}, {at, 0, 250}, 0.02f);
    Road(world, {-250, 0, at}, {250, 0, at}, 0.03f);
    count += 2;
  }
  // The order of draws decides the whole layout: one draw more or less shifts every object after
  // it and makes new timings incomparable with old ones.
  Dice dice;
  const char* vehicles[] = {"car", "truck", "bus", "motorbike"};
  const char* animals[] = {"dog", "cow", "sheep", "camel"};
  const Color paints[] = {{0.95f, 0.35f, 0.3f, 1},
                          {0.3f, 0.6f, 0.95f, 1},
                          {1, 0.8f, 0.25f, 1},
                          {0.95f, 0.95f, 0.95f, 1},
                          {0.45f, 0.85f, 0.5f, 1}};
  // Starts at 15, after one ground and 14 roads, and adds 1,985 objects. The last digit of count
  // picks the kind: of every ten, five are trees, one a house, two vehicles, one an animal and one
  // a cage.
  for (; count < kObjects; ++count) {
    const int kind = count % 10;
    const Vec3 spot{dice.Next(-240, 240), 0, dice.Next(-240, 240)};
    // The upper bound of 4.99 keeps the truncated index within 0 to 4, the five paints. The draw
    // happens even for trees, which ignore it.
    const Color paint = paints[static_cast<int>(dice.Next(0, 4.99f))];
    if (kind < 5)
      Model(world, "tree", spot, dice.Next(0, 360), {0.35f, 0.7f, 0.3f, 1});
    else if (kind < 6)
      Model(world, "house", spot, 90.0f * static_cast<float>(count % 4), paint)
          .gameObject()
          .SetLayer(kBuildingLayer);
    else if (kind < 8)
      Model(world, vehicles[count % 4], spot, dice.Next(0, 360), paint);
    else if (kind < 9)
      Model(world, animals[count % 4], spot, dice.Next(0, 360), {0.85f, 0.7f, 0.5f, 1});
    else
      Model(world, count % 2 ? "cage" : "box", spot + Vec3{0, 0.5f, 0}, 0, paint);
  }
  // The route is extra to the 2,000 objects. Its 50 points run from z = -30 to z = 166 and swing
  // up to 20 to either side.
  auto& route = world.CreateObject("Route").AddComponent<LineRenderer>();
  for (int i = 0; i < 50; ++i)
    route.positions.push_back({std::sin(i * 0.2f) * 20, 0.3f, i * 4.0f - 30});
}

// One value serves as both anchors and the pivot, so a widget hangs by the matching corner or edge
// of its parent. Offsets therefore point inwards: negative y from the top, negative x from the
// right.
RectTransform& Widget(World& world, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = world.CreateObject("Widget", &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

Image& Picture(World& world, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
               Color color) {
  auto& image = Widget(world, parent, anchor, position, size).gameObject().AddComponent<Image>();
  image.color = color;
  return image;
}

Text& Label(World& world, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& s) {
  auto& text = Widget(world, parent, anchor, position, size).gameObject().AddComponent<Text>();
  text.text = s;
  text.fontSize = 44;
  text.color = {1, 1, 1, 1};
  text.outline = true;
  text.alignment = TextAnchor::MiddleCenter;
  return text;
}

// Creates 40 widgets: ten single ones, four pads with an icon each, a pause button with its label,
// and 20 markers. Keep that total if the figures are to stay comparable.
void Hud(World& world) {
  GameObject& canvas = world.CreateObject("HUD");
  canvas.AddComponent<Canvas>();
  Transform& c = canvas.transform();
  const Color panel{0.1f, 0.15f, 0.25f, 0.55f};
  Picture(world, c, {0, 1}, {30, -30}, {420, 110}, panel).cornerRadius = 30;
  Picture(world, c, {0, 1}, {50, -45}, {80, 80}, {1, 0.8f, 0.2f, 1}).sprite = "coin";
  Label(world, c, {0, 1}, {150, -40}, {280, 90}, "12,450").alignment = TextAnchor::MiddleLeft;
  Picture(world, c, {1, 1}, {-30, -30}, {380, 380}, {1, 1, 1, 1}).texture = "minimap";
  Picture(world, c, {1, 1}, {-205, -205}, {40, 40}, {1, 0.3f, 0.2f, 1}).sprite = "arrow";
  Picture(world, c, {0.5f, 1}, {0, -40}, {600, 50}, panel).cornerRadius = 25;
  // Inset in the panel above by 5 at top and bottom and by 10 at each side.
  auto& fuel = Picture(world, c, {0.5f, 1}, {0, -45}, {580, 40}, {0.3f, 0.85f, 0.35f, 1});
  fuel.type = ImageType::Filled;
  fuel.fillAmount = 0.7f;
  Label(world, c, {0.5f, 1}, {0, -100}, {800, 70}, "Lead the cow into the truck");
  auto& speed = Picture(world, c, {1, 0}, {-60, 60}, {260, 260}, {0.2f, 0.7f, 1, 0.9f});
  speed.sprite = "circle";
  speed.type = ImageType::Filled;
  speed.fillMethod = FillMethod::Radial360;
  speed.fillAmount = 0.62f;
  // Centred on the dial: -110 - 80 and -60 - 130 both give x = -190, and 150 + 40 and 60 + 130
  // both give y = 190.
  Label(world, c, {1, 0}, {-110, 150}, {160, 80}, "62");
  const char* arrows[] = {"arrow", "arrow", "triangle", "star"};
  for (int i = 0; i < 4; ++i) {
    auto& pad =
        Picture(world, c, {0, 0}, {40.0f + 190.0f * static_cast<float>(i), 40}, {170, 170}, panel);
    pad.cornerRadius = 40;
    pad.gameObject().AddComponent<Button>();
    Picture(world, pad.transform(), {0.5f, 0.5f}, {0, 0}, {90, 90}, {1, 1, 1, 0.9f}).sprite =
        arrows[i];
  }
  auto& pause = Picture(world, c, {0.5f, 0}, {0, 40}, {140, 140}, {0.95f, 0.55f, 0.2f, 1});
  pause.sprite = "circle";
  pause.gameObject().AddComponent<Button>();
  Label(world, pause.transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}, "II");
  for (int i = 0; i < 20; ++i)  // a strip of small markers, as a level map shows
    Picture(world, c, {0, 0.5f}, {40.0f + 28.0f * static_cast<float>(i), 0}, {20, 20},
            {1, 1, 1, i % 3 ? 0.5f : 0.9f})
        .sprite = "circle";
}

void BuildTown(World& world) {
  Cameras(world);
  Town(world);
  Hud(world);
}

void RunFrames(benchmark::State& state, bool headless) {
  World world;
  BuildTown(world);
  world.AddSystem(CreateAudioSystem(world, true));
  RenderSettings settings;
  settings.headless = headless;
  settings.quality = 3;
  // Waiting for the display's refresh would hide the cost of the frame.
  settings.vsync = false;
  auto& renderer = static_cast<Renderer&>(world.AddSystem(CreateRenderer(world, settings)));
  // The renderer may end up headless although a window was asked for. Without this check, headless
  // times would be reported under the window's name.
  if (renderer.headless() != headless) {
    state.SkipWithError("no display for the window (set DISPLAY or run bench/run)");
    return;
  }
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);  // uploads and first layouts
  for (auto _ : state) {
    // Event polling is inside the timed loop, so it counts as part of the frame.
    renderer.PollEvents(world.input());
    world.Step(1.0f / 60);
  }
}

void BM_RenderFrame(benchmark::State& state) {
  RunFrames(state, false);
}
void BM_HeadlessFrame(benchmark::State& state) {
  RunFrames(state, true);
}

// Wall-clock time also counts waiting that the CPU time of this thread would miss. Each repetition
// builds its own town.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
}  // namespace ark
