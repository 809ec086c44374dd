#pragma once
// Where scenes are found: the build order in content/build.json, and scene files by name in
// content/scenes/.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

struct SceneEntry {
  std::string name;
  int build_index = -1;  // -1 for a scene outside the build order
  std::string path;
};

class SceneCatalog {
 public:
  /// Reads `content_dir/build.json` ({"scenes": ["Startup", ...]}, build index = position).
  /// A missing or bad file is logged and leaves the build order empty; scenes then still load
  /// by name.
  explicit SceneCatalog(std::string content_dir);

  /// The scene of that name: in the build order, or a file in content/scenes/; nullopt, with
  /// `error` saying why, when there is neither.
  std::optional<SceneEntry> ByName(std::string_view name, std::string& error) const;
  std::optional<SceneEntry> ByIndex(int build_index, std::string& error) const;
  /// Name at a build index; empty when out of range.
  std::string NameAt(int build_index) const;
  std::string templatesDir() const { return content_dir_ + "/templates"; }

 private:
  std::string ScenePath(std::string_view name) const;

  std::string content_dir_;
  std::vector<std::string> build_order_;
};

}  // namespace ark
