#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "platform/application.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {

// Records what the script does to it; the fixture scene Probe holds one on object "Probe".
class ScriptProbe : public Component {
 public:
  int presses = 0;
  float speed = 0;
  bool armed = false;
  std::string label;
  Handle<GameObject> followed;
  int space_down_frames = 0;
  int space_up_frames = 0;
  int w_held_frames = 0;
  int updates = 0;

  void Update() override {
    ++updates;
    if (input().GetKeyDown(Key::Space)) ++space_down_frames;
    if (input().GetKeyUp(Key::Space)) ++space_up_frames;
    if (input().GetKey(Key::W)) ++w_held_frames;
  }
  void Count() { ++presses; }
  void SetLabel(std::string text) { label = std::move(text); }
  void Follow(GameObject* object) { followed = object; }
  void Pause(float scale) { time().SetTimeScale(scale); }
  void Arm() { armed = true; }
  void Warn(std::string text) { Log::Error("probe warns " + text); }
  void Announce(std::string text) { Log::Info("probe says " + text); }
  void Quit() { Application::Quit(); }
};

// Starts the game headless on the fixture scene Probe and runs scripts against it.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Parses and runs the script text; keeps the runner's failure in `failure`.
  int Run(const std::string& text);

  ScriptProbe& probe() { return *game->world().Find("Probe")->GetComponent<ScriptProbe>(); }

  TempDir data;
  LogCapture log;
  std::unique_ptr<Game> game;
  std::string failure;
};

}  // namespace ark
