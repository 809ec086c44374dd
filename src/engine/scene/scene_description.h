#pragma once
// The checked content of a scene or template file: every object, component and field value,
// with templates expanded and references resolved to objects of the same description. A file
// is read into this form completely before anything enters the world, so that a bad file can
// be refused whole.

#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"

namespace ark {

/// A reference to an object of the same description. While the file is read it holds the text
/// written there ("#id" or a path) and the scope (file) it is resolved in; once resolved,
/// `object` is the index in SceneDescription::objects, or -1 for none.
struct SceneRef {
  int object = -1;
  std::string text;
  int scope = -1;
};

using SceneArg = std::variant<std::monostate, bool, int, float, std::string, SceneRef>;

/// An operation bound by name; `arg` already has the kind the operation takes.
struct SceneBinding {
  SceneRef target;
  std::string component;
  std::string operation;
  SceneArg arg;
};

struct SceneField;

/// A record's written members, each a field of the record's member list.
struct SceneRecord {
  std::vector<SceneField> members;
};

/// One value of a field: enums are held as their number, assets as their name.
using SceneValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, SceneRef,
                                SceneBinding, SceneRecord>;

struct SceneField {
  const FieldInfo* info = nullptr;
  std::vector<SceneValue> values;  // exactly one unless info->list
};

struct SceneComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<SceneField> fields;
};

struct SceneObject {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0, 0, 0};
  Quat rotation = kQuatIdentity;
  Vec3 scale{1, 1, 1};
  int parent = -1;  // index in SceneDescription::objects; -1 = a root
  std::vector<SceneComponent> components;
};

struct SceneDescription {
  std::string file;
  std::vector<SceneObject> objects;  // in file order: every parent before its children
};

/// "Root/Child": the path of object `index`, for messages. Made when asked for, so that a deep
/// tree does not keep a long path in every object.
std::string ObjectPath(const SceneDescription& scene, int index);

}  // namespace ark
