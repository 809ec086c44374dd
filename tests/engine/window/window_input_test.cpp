// The window's events reach the input and the interface: keys, the mouse, fingers, tilt from
// the steering keys, and closing the window. Runs on a private virtual display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/button.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "platform/world.h"
#include "support/window_xvfb.h"

namespace ark {
namespace {

// Drives a real window by pushing SDL events onto SDL's queue. PollEvents drains the queue into
// Input, and World::Step then lets the interface act on it, so each test pushes, polls and only
// then steps or checks. The display has to run before the renderer opens its window, and the world
// has to go before the display does.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here passes over the test body but TearDown still runs; resetting the empty pointers
    // does nothing.
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    display = std::make_unique<testing::VirtualDisplay>();
    ASSERT_TRUE(display->running());
    world = std::make_unique<World>();
    // AddSystem hands back its base type; the cast holds because the object added is the renderer
    // just created. The pointer is only borrowed from the world.
    renderer = static_cast<Renderer*>(&world->AddSystem(
        CreateRenderer(*world, {.headless = false, .width = 640, .height = 360, .vsync = false})));
    ASSERT_FALSE(renderer->headless());
  }
  void TearDown() override {
    world.reset();
    display.reset();
  }

  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  void Mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<testing::VirtualDisplay> display;
  std::unique_ptr<World> world;
  Renderer* renderer = nullptr;
};

TEST_F(WindowInputTest, KeysPointersAndTiltArriveInTheInput) {
  Input& input = world->input();
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_RIGHT, true);
  Mouse(100, 50, true);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  // Finger positions are fractions of the window counted from the top: 0.5 of 640 is 320, and 0.25
  // of 360 is 90 down, which is 270 up.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  ASSERT_TRUE(renderer->PollEvents(input));
  EXPECT_TRUE(input.GetKeyDown(Key::W));
  EXPECT_TRUE(input.GetKey(Key::Right));
  EXPECT_NEAR(input.acceleration().x, 0.5f, 1e-5f);  // no accelerometer: the key tilts
  // The mouse is pointer 0; finger 77 gets the small id 1, not its SDL id.
  const Pointer* mouse = input.FindPointer(0);
  ASSERT_NE(mouse, nullptr);
  EXPECT_TRUE(mouse->wentDown);
  EXPECT_EQ(mouse->pressPosition, Vec2(100, 310));  // window rows run down, ours up
  const Pointer* touch = input.FindPointer(1);
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->pressPosition, Vec2(320, 270));
  world->Step(0.02f);
  Key(SDL_SCANCODE_W, false);
  ASSERT_TRUE(renderer->PollEvents(input));
  EXPECT_TRUE(input.GetKeyUp(Key::W));
}

TEST_F(WindowInputTest, AClickOnTheWindowPressesTheButtonUnderIt) {
  GameObject& canvas = world->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& play = world->CreateObject("Play", &canvas.transform());
  auto& rt = play.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};  // top-left corner
  rt.pivot = {0, 1};
  // The default canvas shrinks with the window, so at 640 by 360 these 300 units cover 100 pixels
  // and a click at 50, 50 is inside.
  rt.sizeDelta = {300, 300};
  play.AddComponent<Image>();
  int presses = 0;
  play.AddComponent<Button>().AddListener([&] { ++presses; });
  // Press and release arrive in one poll, and the single Step after it must still count a full
  // click.
  Mouse(50, 50, true);
  Mouse(50, 50, false);
  ASSERT_TRUE(renderer->PollEvents(world->input()));
  world->Step(0.02f);
  EXPECT_EQ(presses, 1);
  Mouse(600, 300, true);  // bottom-right: nothing there
  Mouse(600, 300, false);
  ASSERT_TRUE(renderer->PollEvents(world->input()));
  world->Step(0.02f);
  EXPECT_EQ(presses, 1);
}

TEST_F(WindowInputTest, ClosingTheWindowEndsTheLoop) {
  EXPECT_FALSE(renderer->Screenshot("/tmp/never-written.png"));  // nothing drawn yet
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(renderer->PollEvents(world->input()));
}

}  // namespace
}  // namespace ark
