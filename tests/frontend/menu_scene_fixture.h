#pragma once
// The real "MenuScene" in process, headless, on a preference store of its own: tests press
// its controls by object path and step frames, as a player would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/scene_director.h"
#include "engine/store/sqlite_store.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/prefs.h"
#include "platform/window.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {

class MenuSceneTest : public testing::Test {
 protected:
  MenuSceneTest() { Relaunch(); }
  ~MenuSceneTest() override {
    world_.reset();
    PlayerPrefs::Install(nullptr);
  }

  /// A new process on the same stored values: a fresh store connection and world, the menu
  /// loaded and started.
  void Relaunch() {
    world_.reset();
    PlayerPrefs::Install(nullptr);
    store_.reset();
    store_ = std::make_unique<SqliteStore>(dir_.path());
    PlayerPrefs::Install(store_.get());
    Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json");
    world_ = std::make_unique<World>();
    RenderSettings screen;  // headless: the widgets are laid out and hit-tested only
    screen.headless = true;
    world_->AddSystem(CreateRenderer(*world_, screen));
    director_ = &SceneDirector::Install(*world_, ARK_CONTENT_DIR);
    director_->SetAwaitBackgroundLoads(true);
  }

  /// Loads the menu (a new arrival) and runs its first frames.
  void OpenMenu() {
    ASSERT_TRUE(director_->LoadNow("MenuScene")) << director_->lastError();
    Frames(3);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world_->Step(1.0f / 60);
  }

  GameObject& At(const std::string& path) const {
    GameObject* object = world_->FindIncludingInactive(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  bool Active(const std::string& path) const { return At(path).activeInHierarchy(); }

  /// Presses the control at `path` and lets a frame pass; false when it refused the press.
  bool Press(const std::string& path) {
    Button* button = At(path).GetComponent<Button>();
    const bool pressed = button && button->Press();
    Frames(1);
    return pressed;
  }

  World& world() { return *world_; }

  TempDir dir_;
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<World> world_;
  SceneDirector* director_ = nullptr;
};

}  // namespace ark
