#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/scene/scene_director.h"
#include "platform/world.h"

namespace ark {

// A world with the fixture scene Yard loaded, whose probes record their Awake calls.
class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override;

  GameObject& Object(std::string_view path) {
    GameObject* object = world.FindIncludingInactive(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  template <class T>
  T& Get(std::string_view path) {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  World world;
  SceneDirector& director =
      SceneDirector::Install(world, std::string(ARK_TEST_FIXTURES) + "/scenes");
};

}  // namespace ark
