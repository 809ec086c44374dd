#pragma once
// The tree a scene or template file is read into before its references are resolved and it is
// flattened into a SceneDescription. Each file read (the scene, and every template instance)
// is a scope: its "#id" names and its paths are resolved there and nowhere else.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_description.h"

namespace ark {

struct SceneNode {
  SceneObject object;  // `parent` is set when the tree is flattened
  std::vector<std::unique_ptr<SceneNode>> children;
  const SceneNode* parent = nullptr;  // the object above, or the one a template is used in
  int index = -1;                     // position in the flattened description
};

/// "Root/Child/name": the path of an object named `name` below `parent` (a root when null).
std::string PathBelow(const SceneNode* parent, std::string_view name);
/// The path of `node`, for messages.
inline std::string PathOf(const SceneNode& node) {
  return PathBelow(node.parent, node.object.name);
}

struct SceneScope {
  std::string file;
  /// A scene: its top-level objects, and a path starts with one of their names. A template
  /// instance: its root alone, and a path starts below it ("." is the root itself).
  std::vector<SceneNode*> roots;
  bool template_instance = false;
  std::unordered_map<std::string, SceneNode*> ids;

  /// The node a reference names, or nullptr.
  SceneNode* Resolve(std::string_view reference) const;
};

/// The child of `node` at a path of names below it ("." is `node`), or nullptr.
SceneNode* FindBelow(SceneNode& node, std::string_view path);

struct SceneTree {
  std::string file;
  std::vector<std::unique_ptr<SceneNode>> roots;
  std::vector<std::unique_ptr<SceneScope>> scopes;  // indexed by SceneRef::scope
};

}  // namespace ark
