#pragma once
// The scene manager of a world: loads scene files from the content folder (by name or build
// index, at once, at the end of a frame or read in the background), keeps objects across
// loads, and instantiates templates.
//
// Ownership: the world owns its director. Create it and hand it over with
//   world.AddSystem(std::make_unique<SceneDirector>(world, content_dir));
// (or SceneDirector::Install). The constructor installs it as the world's SceneManager, so
// components reach it through scenes(); as a WorldSystem its EndFrame is where pending loads
// replace the open scene, after the frame's destruction.
//
// A scene file that cannot be read or built is refused whole: the open scene stays untouched,
// the error (naming file, object and field) is logged and kept in lastError().

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_catalog.h"
#include "engine/scene/scene_description.h"
#include "engine/scene/scene_load_operation.h"
#include "platform/scenes.h"
#include "platform/world_system.h"

namespace ark {

class GameObject;
class Transform;
class World;

class SceneDirector : public SceneManager, public WorldSystem {
 public:
  /// Reads `content_dir/build.json`; scene files are `content_dir/scenes/NAME.json`, templates
  /// `content_dir/templates/NAME.json`.
  SceneDirector(World& world, std::string content_dir);
  ~SceneDirector() override;
  SceneDirector(const SceneDirector&) = delete;
  SceneDirector& operator=(const SceneDirector&) = delete;

  /// Creates a director for `world`, gives it to the world and returns it.
  static SceneDirector& Install(World& world, std::string content_dir);

  // SceneManager.
  void LoadScene(std::string_view name) override;
  void LoadScene(int build_index) override;
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) override;
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index) override;
  int activeSceneBuildIndex() const override { return active_.build_index; }
  std::string activeSceneName() const override { return active_.name; }
  std::string SceneNameAt(int build_index) const override;
  void DontDestroyOnLoad(GameObject& object) override;
  GameObject* Instantiate(std::string_view template_name, Transform* parent = nullptr) override;
  GameObject* Instantiate(std::string_view template_name, Vec3 position, Quat rotation,
                          Transform* parent = nullptr) override;

  // WorldSystem: pending and background loads take effect here.
  void EndFrame() override;

  /// With a fixed frame time the run must replay exactly, so a background load takes effect
  /// at the end of the frame that asked for it however long the read takes.
  void SetAwaitBackgroundLoads(bool await) { await_reads_ = await; }

  /// Loads a scene by name, or by build index when the text is all digits, at once. Only
  /// between frames: inside one it is refused (the caller may be an object about to be
  /// destroyed); use LoadScene there.
  bool LoadNow(std::string_view name_or_index);
  /// Loads the scene file at `path` at once, as a scene outside the build order.
  bool LoadFile(const std::string& path);
  /// The last refused load or instantiation; empty after a load that succeeded.
  const std::string& lastError() const { return last_error_; }

 private:
  // The scene asked for; nullopt, refused with the reason, when there is none.
  std::optional<SceneEntry> Find(std::string_view name);
  std::optional<SceneEntry> Find(int build_index);
  std::shared_ptr<AsyncOperation> StartReading(const std::optional<SceneEntry>& entry);
  bool LoadEntry(const SceneEntry& entry);
  bool Replace(const SceneEntry& entry, const SceneDescription& scene);
  bool Refuse(const std::string& scene, const std::string& why);
  bool RefuseInFrame(const std::string& scene);
  void ActivateReadScenes();
  const SceneDescription* Template(std::string_view name);
  void RefuseTemplate(std::string_view name, const std::string& why);
  GameObject* Spawn(std::string_view name, Transform* parent, const std::optional<RootPose>& pose);

  World& world_;
  SceneCatalog catalog_;
  SceneEntry active_;  // no scene yet: empty name, index -1
  std::optional<SceneEntry> pending_;
  bool await_reads_ = false;
  std::deque<std::shared_ptr<SceneLoadOperation>> reading_;      // in the order they were asked for
  std::unordered_map<std::string, SceneDescription> templates_;  // read once, built many times
  std::string last_error_;
};

}  // namespace ark
