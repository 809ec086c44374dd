/*
 * Builds a JSON picture of the running world and writes it to a file. DumpState walks the object
 * tree from each root through AddObjects, which has DescribeObject make one entry per object, then
 * adds the scene, the clocks and the stored values. The objects land in one flat array, parents
 * before children, with the path showing the nesting.
 */
#include "app/state_dump.h"

#include <fstream>

#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

nlohmann::json DescribeObject(const GameObject& object, const std::string& path) {
  const Vec3 at = object.transform().position();
  const Vec3 ahead = object.transform().forward();
  nlohmann::json entry = {{"path", path},
                          {"active", object.activeInHierarchy()},
                          {"position", {at.x, at.y, at.z}},
                          {"forward", {ahead.x, ahead.y, ahead.z}}};
  nlohmann::json components = nlohmann::json::array();
  nlohmann::json texts = nlohmann::json::array();
  for (const auto& component : object.components()) {
    components.push_back(component->typeName());
    if (const auto* text = dynamic_cast<const Text*>(component.get())) texts.push_back(text->text);
  }
  entry["components"] = std::move(components);
  if (!texts.empty()) entry["texts"] = std::move(texts);
  return entry;
}

void AddObjects(const GameObject& object, const std::string& path, nlohmann::json& objects) {
  objects.push_back(DescribeObject(object, path));
  // An inactive object is listed itself, but its children are left out.
  if (!object.activeInHierarchy()) return;
  for (const Transform* child : object.transform().children()) {
    const GameObject& child_object = child->gameObject();
    AddObjects(child_object, path + "/" + child_object.name(), objects);
  }
}

nlohmann::json DescribeStore() {
  nlohmann::json values = nlohmann::json::object();
  const KeyValueStore* store = PlayerPrefs::Installed();
  // With no store installed the dump still has "prefs", as an empty object.
  if (!store) return values;
  for (const auto& [key, value] : store->Entries())
    std::visit([&, &key = key](const auto& v) { values[key] = v; }, value);
  return values;
}

}  // namespace

nlohmann::json DumpState(World& world) {
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* root : world.roots()) AddObjects(*root, root->name(), objects);
  Time& time = world.time();
  return {
      {"scene",
       {{"name", world.scenes().activeSceneName()},
        {"build_index", world.scenes().activeSceneBuildIndex()}}},
      {"frame", time.frameCount()},
      {"time", time.time()},
      {"unscaled_time", time.unscaledTime()},
      {"time_scale", time.timeScale()},
      {"objects", std::move(objects)},
      {"prefs", DescribeStore()},
  };
}

bool WriteStateDump(World& world, const std::string& file, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out)
    out << DumpState(world).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Closing flushes the buffer, so a write that fails only now, as on a full disk, is still seen
  // by the test below.
  out.close();
  if (out) return true;
  error = "cannot write " + file;
  return false;
}

}  // namespace ark
