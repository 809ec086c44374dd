#pragma once
// Scenes: loading by name or build index, the active scene, objects that survive loads, and
// objects created from templates.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace ark {

class GameObject;
class Transform;

/// A background scene load. The new scene replaces the open one at a frame boundary once the
/// load is done (and activation is allowed).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  /// 0 to 1; reaches 1 when the scene is ready to replace the open one.
  virtual float progress() const = 0;
  /// True once the new scene is the open one (or the load failed; see failed()).
  virtual bool isDone() const = 0;
  virtual bool failed() const = 0;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  virtual ~SceneManager() = default;

  /// Replaces the open scene at the end of the current frame. An unknown scene is logged and
  /// the open scene stays.
  virtual void LoadScene(std::string_view name) = 0;
  virtual void LoadScene(int build_index) = 0;
  /// Reads the scene in the background; it replaces the open scene at a later frame boundary.
  virtual std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) = 0;
  virtual std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index) = 0;

  /// Build index of the open scene; -1 for a scene outside the build order or none.
  virtual int activeSceneBuildIndex() const = 0;
  virtual std::string activeSceneName() const = 0;
  /// Name of the scene at a build index; empty when out of range.
  virtual std::string SceneNameAt(int build_index) const = 0;

  /// Keeps the root of `object` (with its subtree) when later scenes load.
  virtual void DontDestroyOnLoad(GameObject& object) = 0;

  /// Creates an object tree from a template in content/templates/ (by name, without ".json");
  /// nullptr, with an error line, when the template is missing or bad.
  virtual GameObject* Instantiate(std::string_view template_name, Transform* parent = nullptr) = 0;
  virtual GameObject* Instantiate(std::string_view template_name, Vec3 position, Quat rotation,
                                  Transform* parent = nullptr) = 0;
};

}  // namespace ark
