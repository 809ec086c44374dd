/*
 * Reads a scene or template file into a tree of nodes, which LinkSceneTree turns into the finished
 * description. Objects are read depth first. Where an object has a "template" key, the template's
 * own object is read in a new scope, and the instance's header, overrides, added components and
 * added children are then laid over it. Each call uses a reader of its own, so the object count,
 * the parsed templates and the template stack start afresh. The checks throw, so a caller gets a
 * whole description or none.
 */
#include "engine/scene/scene_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <unordered_map>

#include "engine/scene/scene_error.h"
#include "engine/scene/scene_json.h"
#include "engine/scene/scene_links.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/scene_values.h"
#include "platform/build_settings.h"
#include "platform/layers.h"

namespace ark {
namespace {

using Keys = std::span<const std::string_view>;

// CheckKeys refuses a key that is not in these lists, so a new key must be added here as well as
// where it is read. A key for plain objects usually belongs in the instance list too, since
// ReadHeader serves both.
constexpr std::string_view kSceneKeys[] = {"objects"};
constexpr std::string_view kObjectKeys[] = {"name",       "id",       "tag",      "layer",
                                            "active",     "position", "rotation", "scale",
                                            "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template", "overrides", "name",       "id",
                                              "tag",      "layer",     "active",     "position",
                                              "rotation", "scale",     "components", "children"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

// The path of `node` for messages; empty for none, the top of a scene.
std::string PathOrTop(const SceneNode* node) {
  return node ? PathOf(*node) : std::string();
}

// A name too long for the file system is a file that does not exist.
bool FileExists(const std::string& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

// How many objects are read between two looks at the stop request.
constexpr std::size_t kObjectsBetweenStopChecks = 1024;

std::function<bool()>& StopRequest() {
  static std::function<bool()> request;
  return request;
}

// Reads one file and the templates it uses into a SceneTree. Every read of a template is a
// scope of its own, so ids inside a template are local to each instance.
class SceneFileReader {
 public:
  explicit SceneFileReader(std::string templates_dir) : templates_dir_(std::move(templates_dir)) {}

  SceneDescription Scene(const std::string& path) {
    tree_.file = path;
    const JsonDocument document = ReadJsonFile(path);
    const JsonValue& doc = document.root();
    // The scope must exist before the first check, because Fail takes the file name from it.
    const int scope = NewScope(path, false);
    if (!doc.is_object()) Fail(scope, "", "", "a scene file is {\"objects\": [...]}");
    CheckKeys(doc, kSceneKeys, scope, nullptr, "");
    const JsonValue* objects = doc.Find("objects");
    if (!objects) Fail(scope, "", "objects", "missing");
    if (!objects->is_array()) Fail(scope, "", "objects", "expected an array of objects");
    for (const JsonValue& object : *objects) {
      tree_.roots.push_back(ReadObject(object, scope, nullptr, nullptr));
      scopes()[scope]->roots.push_back(tree_.roots.back().get());
    }
    // Linking waits until every object has been read, so that a reference can name an id declared
    // further down the file.
    return LinkSceneTree(tree_);
  }

  SceneDescription Template(std::string_view name) {
    const std::string file = TemplatePath(name);
    tree_.file = file;
    // Thrown directly because there is no scope yet for Fail to look up.
    if (!IsContentName(name) || !FileExists(file))
      throw SceneFileError(file, "", "", "the template '" + std::string(name) + "' does not exist");
    // Goes the same way as a nested instance, which puts the name on the template stack: a
    // template that uses itself is then reported as a cycle.
    tree_.roots.push_back(ReadInstanceOf(std::string(name), nullptr, nullptr));
    return LinkSceneTree(tree_);
  }

 private:
  std::vector<std::unique_ptr<SceneScope>>& scopes() { return tree_.scopes; }
  const std::string& FileOf(int scope) { return scopes()[scope]->file; }

  [[noreturn]] void Fail(int scope, const std::string& object, const std::string& field,
                         const std::string& problem) {
    throw SceneFileError(FileOf(scope), object, field, problem);
  }

  // Scopes are referred to by their index in the list, which stays right as more are added.
  int NewScope(std::string file, bool template_instance) {
    auto scope = std::make_unique<SceneScope>();
    scope->file = std::move(file);
    scope->template_instance = template_instance;
    scopes().push_back(std::move(scope));
    return static_cast<int>(scopes().size()) - 1;
  }

  std::string TemplatePath(std::string_view name) const {
    return templates_dir_ + "/" + std::string(name) + ".json";
  }

  // The object is `name` below `parent`.
  void CheckKeys(const JsonValue& j, Keys allowed, int scope, const SceneNode* parent,
                 std::string_view name) {
    // The object is given by parent and name because an instance is checked before its node
    // exists.
    for (const JsonValue& member : j)
      if (std::find(allowed.begin(), allowed.end(), member.key()) == allowed.end())
        Fail(scope, PathBelow(parent, name), std::string(member.key()), "unknown key");
  }

  // --- Objects -------------------------------------------------------------------------------

  std::unique_ptr<SceneNode> ReadObject(const JsonValue& j, int scope, const SceneNode* parent,
                                        const std::string* name) {
    if (!j.is_object())
      Fail(scope, PathOrTop(parent), "", "an object is written {...}, got " + DescribeJsonKind(j));
    // An instance is not counted here. Its template's object comes back through ReadObject and is
    // counted then, so it counts once however many templates lead to it.
    if (j.Find("template")) return ReadInstance(j, scope, parent, name);
    CountObject(scope, parent);
    auto node = std::make_unique<SceneNode>();
    node->parent = parent;
    // A name handed down by an instance wins over the one written in the template file.
    node->object.name = name ? *name : ReadName(j, scope, parent, "GameObject");
    CheckKeys(j, kObjectKeys, scope, parent, node->object.name);
    ReadHeader(j, *node, scope);
    ReadComponents(j, *node, scope);
    ReadChildren(j, *node, scope);
    return node;
  }

  // Templates that instance each other can multiply a small file into millions of objects.
  void CountObject(int scope, const SceneNode* parent) {
    ++objects_;
    if (objects_ > object_limit_)
      Fail(scope, PathOrTop(parent), "",
           Concat("the scene holds more than ", std::to_string(object_limit_),
                  " objects (the build's scene_object_limit); it is not loaded"));
    // Looked at on objects 1024, 2048 and so on, so a file with fewer objects is read to its end
    // even after a stop was requested.
    if (objects_ % kObjectsBetweenStopChecks == 0 && StopRequest() && StopRequest()())
      Fail(scope, PathOrTop(parent), "", "the load was stopped");
  }

  std::string ReadName(const JsonValue& j, int scope, const SceneNode* parent,
                       const std::string& fallback) {
    const JsonValue* name = j.Find("name");
    if (!name) return fallback;
    if (!name->is_string()) Fail(scope, PathOrTop(parent), "name", "expected a string");
    return name->String();
  }

  // For an instance this runs a second time on a node the template has already filled, and sets
  // only the keys written. If the template has layer 3 and the instance writes just "position",
  // the layer stays 3. Keys handled elsewhere, such as "children", fall through.
  void ReadHeader(const JsonValue& j, SceneNode& node, int scope) {
    SceneObject& object = node.object;
    for (const JsonValue& value : j) {
      const std::string_view key = value.key();
      try {
        if (key == "id")
          DeclareId(value, node, scope);
        else if (key == "tag")
          object.tag = Text(value);
        else if (key == "layer")
          object.layer = ReadLayer(value);
        else if (key == "active")
          object.active = Flag(value);
        else if (key == "position")
          object.position = ReadVec3(value);
        else if (key == "rotation")
          object.rotation = EulerToQuat(ReadVec3(value));
        else if (key == "scale")
          object.scale = ReadScale(value);
      } catch (const FieldValueError& e) {
        Fail(scope, PathOf(node), std::string(key), e.what());
      }
    }
  }

  // The id goes into the scope of the file that wrote it. An instance's "id" therefore belongs to
  // the enclosing file, while an id inside the template belongs to the template's scope, and one
  // object may have both. The stored pointer stays good because nodes are held by unique_ptr and
  // do not move.
  void DeclareId(const JsonValue& value, SceneNode& node, int scope) {
    const std::string id = Text(value);
    if (id.empty()) throw FieldValueError("an id is a non-empty string");
    if (!scopes()[scope]->ids.emplace(id, &node).second)
      throw FieldValueError("the id '" + id + "' is declared twice in this file");
  }

  static std::string Text(const JsonValue& value) {
    if (!value.is_string())
      throw FieldValueError("expected a string, got " + DescribeJsonKind(value));
    return value.String();
  }

  static bool Flag(const JsonValue& value) {
    if (!value.is_bool())
      throw FieldValueError("expected true or false, got " + DescribeJsonKind(value));
    return value.AsBool();
  }

  static int ReadLayer(const JsonValue& value) {
    if (value.is_string()) {
      const int layer = Layers::NameToLayer(value.AsString());
      if (layer < 0) throw FieldValueError("no layer is named '" + value.String() + "'");
      return layer;
    }
    std::int64_t layer = 0;
    // AsInteger is given the range, so 32 is refused here and the cast below loses nothing.
    if (!value.is_integer() || !value.AsInteger(0, 31, layer))
      throw FieldValueError("expected a layer name or a number 0..31, got " + value.Dump());
    return static_cast<int>(layer);
  }

  static Vec3 ReadScale(const JsonValue& value) {
    const Vec3 scale = ReadVec3(value);
    if (scale.x <= 0 || scale.y <= 0 || scale.z <= 0)
      throw FieldValueError("every scale factor must be above zero, got " + value.Dump());
    return scale;
  }

  void ReadChildren(const JsonValue& j, SceneNode& node, int scope) {
    const JsonValue* children = j.Find("children");
    if (!children) return;
    if (!children->is_array())
      Fail(scope, PathOf(node), "children", "expected an array of objects");
    // On an instance the list already holds the template's children, and the added ones follow
    // them.
    node.children.reserve(node.children.size() + children->size());
    for (const JsonValue& child : *children)
      node.children.push_back(ReadObject(child, scope, &node, nullptr));
  }

  // --- Components ----------------------------------------------------------------------------

  const TypeInfo* FindType(const std::string& name) {
    // An unknown name is cached as nullptr too, so the registry is asked once per name.
    const auto cached = types_.find(name);
    if (cached != types_.end()) return cached->second;
    const TypeInfo* type = Registry::Instance().Find(name);
    types_.emplace(name, type);
    return type;
  }

  void ReadComponents(const JsonValue& j, SceneNode& node, int scope) {
    const JsonValue* components = j.Find("components");
    if (!components) return;
    if (!components->is_array())
      Fail(scope, PathOf(node), "components", "expected an array of components");
    node.object.components.reserve(node.object.components.size() + components->size());
    for (std::size_t i = 0; i < components->size(); ++i)
      node.object.components.push_back(ReadComponent((*components)[i], node, scope, i));
  }

  SceneComponent ReadComponent(const JsonValue& j, const SceneNode& node, int scope,
                               std::size_t index) {
    const JsonValue* type = j.Find("type");
    const auto where = [&] { return Concat("components[", std::to_string(index), "]"); };
    if (!type || !type->is_string())
      Fail(scope, PathOf(node), where(),
           "a component is written {\"type\": \"Name\", \"fields\": {...}}");
    CheckKeys(j, kComponentKeys, scope, node.parent, node.object.name);
    SceneComponent component;
    component.type = FindType(type->String());
    if (!component.type)
      Fail(scope, PathOf(node), where(), "unknown component type '" + type->String() + "'");
    if (const JsonValue* enabled = j.Find("enabled")) {
      if (!enabled->is_bool())
        Fail(scope, PathOf(node), component.type->name + ".enabled", "expected true or false");
      component.enabled = enabled->AsBool();
    }
    if (const JsonValue* fields = j.Find("fields")) {
      if (!fields->is_object())
        Fail(scope, PathOf(node), component.type->name, "\"fields\" is an object {...}");
      component.fields.reserve(fields->size());
      for (const JsonValue& value : *fields) SetField(component, value.key(), value, node, scope);
    }
    return component;
  }

  void SetField(SceneComponent& component, std::string_view name, const JsonValue& value,
                const SceneNode& node, int scope) {
    const auto field_name = [&] { return component.type->name + "." + std::string(name); };
    const FieldInfo* info = component.type->FindField(name);
    if (!info) Fail(scope, PathOf(node), field_name(), "unknown field of " + component.type->name);
    SceneField field;
    try {
      // The scope is that of the file the value is written in, so a reference in an override is
      // resolved in the overriding file, not in the template. A bad value is reported with its
      // place: the third element of a list "points" in a type "Mover" gives "Mover.points[2]".
      field = ReadFieldValue(*info, value, scope);
    } catch (const FieldValueError& e) {
      Fail(scope, PathOf(node), field_name() + e.element(), e.what());
    }
    // A field that is already set is replaced whole, which is how overrides work. Lists are not
    // merged: [1, 2, 3] overridden with [9] becomes [9].
    auto same = std::find_if(component.fields.begin(), component.fields.end(),
                             [&](const SceneField& f) { return f.info == info; });
    if (same != component.fields.end())
      *same = std::move(field);
    else
      component.fields.push_back(std::move(field));
  }

  // --- Templates -----------------------------------------------------------------------------

  std::unique_ptr<SceneNode> ReadInstance(const JsonValue& j, int scope, const SceneNode* parent,
                                          const std::string* inherited_name) {
    const JsonValue& name_value = *j.Find("template");
    if (!name_value.is_string())
      Fail(scope, PathOrTop(parent), "template", "expected a template name");
    const std::string name = name_value.String();
    const bool named = j.Find("name") != nullptr;
    const std::string own_name = named ? ReadName(j, scope, parent, "") : std::string();
    // The outermost name wins. If a scene writes template "Lamp" with the name "Desk", and
    // Lamp.json is itself an instance of "Light", "Desk" is handed down to the object in
    // Light.json. With no name at all the pointer stays null, the template's own name is kept, and
    // use_name falls back to the template name for messages.
    const std::string* instance_name = inherited_name ? inherited_name
                                       : named        ? &own_name
                                                      : nullptr;
    const std::string& use_name = instance_name ? *instance_name : name;
    CheckKeys(j, kInstanceKeys, scope, parent, use_name);
    CheckTemplateUse(name, scope, parent, use_name);

    // The order matters. Overrides run before the instance's own components and children are
    // added, so their paths and types find only what the template holds, and a component added
    // here is not changed by them.
    auto node = ReadInstanceOf(name, parent, instance_name);
    ReadHeader(j, *node, scope);
    if (const JsonValue* overrides = j.Find("overrides"))
      ApplyOverrides(*overrides, *node, name, scope);
    ReadComponents(j, *node, scope);
    ReadChildren(j, *node, scope);
    return node;
  }

  void CheckTemplateUse(const std::string& name, int scope, const SceneNode* parent,
                        const std::string& use_name) {
    if (!IsContentName(name) || !FileExists(TemplatePath(name)))
      Fail(scope, PathBelow(parent, use_name), "template",
           "the template '" + name + "' does not exist (" + TemplatePath(name) + ")");
    // The stack holds only the templates now being read, so using one twice side by side is
    // allowed. The object limit could not replace this check: a template whose root is an instance
    // of itself would recurse without ever reaching CountObject.
    if (std::find(stack_.begin(), stack_.end(), name) == stack_.end()) return;
    std::string cycle;
    // With A, B and C on the stack, a use of B inside C gives "B -> C -> B".
    for (auto it = std::find(stack_.begin(), stack_.end(), name); it != stack_.end(); ++it)
      cycle += *it + " -> ";
    Fail(scope, PathBelow(parent, use_name), "template", "template cycle " + cycle + name);
  }

  // Reads template `name` in a new scope; the instance is named `instance_name` when given.
  std::unique_ptr<SceneNode> ReadInstanceOf(const std::string& name, const SceneNode* parent,
                                            const std::string* instance_name) {
    // This reference is held while nested templates are parsed and added to templates_;
    // unordered_map keeps references to its elements valid when it grows.
    const JsonValue& doc = TemplateDocument(name).root();
    const int scope = NewScope(TemplatePath(name), true);
    // An exception skips the matching pop, which does no harm because it also ends this reader's
    // work.
    stack_.push_back(name);
    auto node = ReadObject(doc, scope, parent, instance_name);
    stack_.pop_back();
    scopes()[scope]->roots.push_back(node.get());
    return node;
  }

  const JsonDocument& TemplateDocument(const std::string& name) {
    auto it = templates_.find(name);
    if (it == templates_.end())
      it = templates_.emplace(name, ReadJsonFile(TemplatePath(name))).first;
    return it->second;
  }

  // {"Door/Hinge": {"TypeName": {"field": value}}}: paths below the instance root, "." for it.
  void ApplyOverrides(const JsonValue& overrides, SceneNode& instance, const std::string& name,
                      int scope) {
    if (!overrides.is_object())
      Fail(scope, PathOf(instance), "overrides",
           "expected {\"path\": {\"Type\": {\"field\": value}}}");
    for (const JsonValue& components : overrides) {
      const std::string where = "overrides." + std::string(components.key());
      SceneNode* target = FindBelow(instance, components.key());
      if (!target)
        Fail(scope, PathOf(instance), where, "template '" + name + "' has no object there");
      if (!components.is_object())
        Fail(scope, PathOf(*target), where, "expected {\"Type\": {...}}");
      for (const JsonValue& fields : components) OverrideComponent(*target, fields, scope);
    }
  }

  void OverrideComponent(SceneNode& target, const JsonValue& fields, int scope) {
    const std::string type(fields.key());
    auto& components = target.object.components;
    // The first component of the type is taken, so an override does not reach a second one. The
    // keys inside are field names; "enabled" has no special meaning here.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const SceneComponent& c) { return c.type->name == type; });
    if (it == components.end())
      Fail(scope, PathOf(target), type, "the template object has no component " + type);
    if (!fields.is_object()) Fail(scope, PathOf(target), type, "expected {\"field\": value}");
    for (const JsonValue& value : fields) SetField(*it, value.key(), value, target, scope);
  }

  std::string templates_dir_;
  std::size_t object_limit_ = static_cast<std::size_t>(BuildSettings::Current().scene_object_limit);
  std::size_t objects_ = 0;
  SceneTree tree_;
  std::vector<std::string> stack_;  // templates being read, outermost first
  std::unordered_map<std::string, JsonDocument> templates_;  // each template file is parsed once
  std::unordered_map<std::string, const TypeInfo*> types_;
};

}  // namespace

// An empty function turns the check off. Set it while no file is being read, since readers call
// the shared function without a lock.
void SetSceneReadStopRequest(std::function<bool()> stop_requested) {
  StopRequest() = std::move(stop_requested);
}

SceneDescription ReadSceneFile(const std::string& path, const std::string& templates_dir) {
  return SceneFileReader(templates_dir).Scene(path);
}

SceneDescription ReadTemplateFile(std::string_view name, const std::string& templates_dir) {
  return SceneFileReader(templates_dir).Template(name);
}

bool IsContentName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // Compares each part between slashes, so "a/../b" is refused but "a..b" is allowed. For
  // "Levels/One" the parts end at 6 and 10; start then becomes 11, past the size, and the loop
  // stops.
  while (start <= name.size()) {
    const auto end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace ark
