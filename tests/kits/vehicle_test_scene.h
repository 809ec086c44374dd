#pragma once
// A small truck on a flat floor, with a fresh preference store, for the vehicle kit's tests.

#include <gtest/gtest.h>

#include <optional>

#include "engine/store/sqlite_store.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/world.h"
#include "state/VehicleStore.h"
#include "support/temp_dir.h"
#include "truck_rig.h"

namespace ark::vehicle_test {

constexpr float kStep = 0.02f;

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.emplace(dir_.path());
    PlayerPrefs::Install(&*store_);
    VehicleStore::Install(world);
  }

  GameObject& Box(const char* name, Vec3 position, Vec3 size) {
    GameObject& box = world.CreateObject(name);
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().size = size;
    return box;
  }
  /// A 2 km square road whose top is at y = 0.
  void Floor() { Box("road", {0, -0.5f, 0}, {2000, 1, 2000}); }

  CarController& Truck(Vec3 position = {0, 0.8f, 0}) { return AddTruck(world, position); }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.Step(kStep);
  }

  // Uninstalls the store after the world has gone: a vehicle stores its tank when it goes.
  struct PrefsUninstall {
    ~PrefsUninstall() { PlayerPrefs::Install(nullptr); }
  };

  TempDir dir_;
  std::optional<SqliteStore> store_;
  PrefsUninstall uninstall_;
  World world;
};

}  // namespace ark::vehicle_test
