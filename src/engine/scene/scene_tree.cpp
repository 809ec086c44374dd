/*
 * Turns references into nodes, and nodes back into paths. Resolve tells an id from a path by its
 * first character and walks paths with FindBelow, which takes one name per step. PathBelow climbs
 * the parent pointers of the tree, while ObjectPath climbs the parent indices of the flattened
 * description.
 */
#include "engine/scene/scene_tree.h"

namespace ark {
namespace {

SceneNode* ChildNamed(SceneNode& node, std::string_view name) {
  for (auto& child : node.children)
    if (child->object.name == name) return child.get();
  return nullptr;
}

// The names from the root down to `node`, joined by '/', appended to `path`.
void AppendPath(const SceneNode* node, std::string& path) {
  if (!node) return;
  AppendPath(node->parent, path);
  if (!path.empty()) path += '/';
  path += node->object.name;
}

}  // namespace

std::string PathBelow(const SceneNode* parent, std::string_view name) {
  std::string path;
  AppendPath(parent, path);
  if (!path.empty()) path += '/';
  path += name;
  return path;
}

std::string ObjectPath(const SceneDescription& scene, int index) {
  std::vector<int> chain;
  // A negative parent marks a root and ends the climb; the chain runs from the object upwards, so
  // it is joined in reverse.
  for (int at = index; at >= 0; at = scene.objects[at].parent) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += scene.objects[*it].name;
  }
  return path;
}

SceneNode* FindBelow(SceneNode& node, std::string_view path) {
  if (path == ".") return &node;
  SceneNode* current = &node;
  while (current) {
    const auto slash = path.find('/');
    // The first child of that name is the one followed: with two siblings "A" of which the second
    // alone holds "B", "A/B" gives nullptr.
    current = ChildNamed(*current, path.substr(0, slash));
    if (slash == std::string_view::npos) return current;
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

SceneNode* SceneScope::Resolve(std::string_view reference) const {
  if (reference.starts_with('#')) {
    const auto it = ids.find(std::string(reference.substr(1)));
    return it == ids.end() ? nullptr : it->second;
  }
  if (template_instance) return roots.empty() ? nullptr : FindBelow(*roots.front(), reference);
  const auto slash = reference.find('/');
  const std::string_view first = reference.substr(0, slash);
  for (SceneNode* root : roots) {
    if (root->object.name != first) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so a miss below one moves on to the next.
    if (SceneNode* found = FindBelow(*root, reference.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace ark
