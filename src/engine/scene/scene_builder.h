#pragma once
// Building a checked scene description into a world.
//
// Two steps, so that a description that cannot be built leaves no trace: Prepare creates the
// components and sets every value that needs no object of the world (and may still fail, e.g.
// on an unknown asset); Build then creates the objects, attaches the components and sets the
// references, all while the world holds lifecycle hooks, so every Awake and OnEnable sees its
// fields set; they run in file order when Build returns.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene_description.h"

namespace ark {

class GameObject;
class Transform;
class World;

/// A world pose given to every root object of a build, applied before any Awake.
struct RootPose {
  Vec3 position{0, 0, 0};
  Quat rotation = kQuatIdentity;
};

class SceneBuilder {
 public:
  /// `scene` must outlive the builder.
  explicit SceneBuilder(const SceneDescription& scene) : scene_(scene) {}

  /// False, with the error naming the file, object and field, when a value cannot be taken;
  /// nothing has entered any world then.
  bool Prepare(std::string& error);

  /// Puts the prepared objects into `world`, roots under `parent` (nullptr: scene roots).
  /// Returns the root objects in file order. Call once, after a successful Prepare.
  std::vector<GameObject*> Build(World& world, Transform* parent = nullptr,
                                 const std::optional<RootPose>& root_pose = std::nullopt);

 private:
  // The components made for one object: owned until Build attaches them.
  struct PreparedObject {
    std::vector<std::unique_ptr<Component>> owned;
    std::vector<Component*> components;
  };

  bool CheckComponentTargets(std::string& error) const;
  Component* TargetOf(const SceneRef& ref, const FieldInfo& field) const;
  GameObject& CreateObject(World& world, int index, Transform* parent);
  void SetReferences(const SceneComponent& described, Component& component) const;
  OpArg Argument(const SceneArg& arg) const;
  GameObject* ObjectAt(const SceneRef& ref) const;

  const SceneDescription& scene_;
  std::vector<PreparedObject> prepared_;  // per object, in description order
  std::vector<GameObject*> objects_;      // per object, once built
};

}  // namespace ark
