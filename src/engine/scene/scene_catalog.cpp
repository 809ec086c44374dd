/*
 * Finds the scene file behind a name or a build index. The constructor reads the build order from
 * build.json; a lookup by index checks the range and then goes on through the lookup by name, so
 * both end in the same test that the file is there. That test runs at each lookup, so a scene file
 * added later is found by name, while the build order stays as first read.
 */
#include "engine/scene/scene_catalog.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/scene_error.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_json.h"
#include "platform/log.h"

namespace ark {
namespace {

std::vector<std::string> ReadBuildOrder(const std::string& path) {
  const JsonDocument document = ReadJsonFile(path);
  const JsonValue* scenes = document.root().Find("scenes");
  if (!scenes || !scenes->is_array())
    throw SceneFileError(path, "", "scenes", "expected {\"scenes\": [\"Name\", ...]}");
  std::vector<std::string> order;
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const JsonValue& name = (*scenes)[i];
    if (!name.is_string() || !IsContentName(name.AsString()))
      throw SceneFileError(path, "", Concat("scenes[", std::to_string(i), "]"),
                           "expected a scene name, got " + name.Dump());
    order.push_back(name.String());
  }
  return order;
}

}  // namespace

SceneCatalog::SceneCatalog(std::string content_dir) : content_dir_(std::move(content_dir)) {
  try {
    // Assigned only once the whole list has been read: a single bad entry throws, and the build
    // order stays empty rather than cut short.
    build_order_ = ReadBuildOrder(content_dir_ + "/build.json");
  } catch (const SceneFileError& e) {
    Log::Error(e.text() + "; no scene has a build index, scenes load by name only.");
  }
}

std::string SceneCatalog::ScenePath(std::string_view name) const {
  return content_dir_ + "/scenes/" + std::string(name) + ".json";
}

std::optional<SceneEntry> SceneCatalog::ByName(std::string_view name, std::string& error) const {
  const auto listed = std::find(build_order_.begin(), build_order_.end(), name);
  const int index =
      listed == build_order_.end() ? -1 : static_cast<int>(listed - build_order_.begin());
  std::error_code too_long;  // a name the file system refuses is a scene that does not exist
  // The name is checked before the file system is asked, so "../x" is refused even if such a file
  // exists.
  if (IsContentName(name) && std::filesystem::is_regular_file(ScenePath(name), too_long))
    return SceneEntry{std::string(name), index, ScenePath(name)};
  error = index >= 0 ? "the build order lists it, but " + ScenePath(name) + " does not exist"
                     : "there is no scene of that name (no file " + ScenePath(name) + ")";
  return std::nullopt;
}

std::optional<SceneEntry> SceneCatalog::ByIndex(int build_index, std::string& error) const {
  // An empty build order refuses index 0 too, since 0 >= 0 holds.
  if (build_index < 0 || build_index >= static_cast<int>(build_order_.size())) {
    error = Concat("build index ", std::to_string(build_index), " is outside the build order (",
                   std::to_string(build_order_.size()), " scenes)");
    return std::nullopt;
  }
  return ByName(build_order_[build_index], error);
}

std::string SceneCatalog::NameAt(int build_index) const {
  if (build_index < 0 || build_index >= static_cast<int>(build_order_.size())) return {};
  return build_order_[build_index];
}

}  // namespace ark
