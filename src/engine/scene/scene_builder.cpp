/*
 * Turns a parsed scene into live objects in two stages. Prepare creates the components outside the
 * world, fills in plain values and checks component references, so a bad file is reported before
 * the world is touched. Build then creates the objects, attaches those components and sets the
 * references between them. prepared_ carries the components across and objects_ maps scene indexes
 * to created objects. Build moves the components out of prepared_, so each Build needs its own
 * successful Prepare.
 */
#include "engine/scene/scene_builder.h"

#include "engine/scene/scene_error.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// The cast is unchecked: `address` must point to a T, or to a vector of T when info.list is set. A
// field that is not a list needs at least one value.
template <class T>
void Assign(void* address, const FieldInfo& info, const std::vector<T>& values) {
  if (!info.list) {
    *static_cast<T*>(address) = values.front();
    return;
  }
  auto& list = *static_cast<std::vector<T>*>(address);
  list.assign(values.begin(), values.end());
}

// Like Assign, but unpacks scene values on the way; std::get needs each one to hold exactly T.
template <class T>
void AssignPlain(void* address, const SceneField& field) {
  if (!field.info->list) {
    *static_cast<T*>(address) = std::get<T>(field.values.front());
    return;
  }
  auto& list = *static_cast<std::vector<T>*>(address);
  list.clear();
  list.reserve(field.values.size());
  for (const SceneValue& value : field.values) list.push_back(std::get<T>(value));
}

// Gives "Type.field", or "Type.field[2]" for the third value of a list.
std::string FieldName(const SceneComponent& component, const SceneField& field, std::size_t i) {
  std::string name = component.type->name + "." + field.info->name;
  return field.info->list ? Concat(name, "[", std::to_string(i), "]") : name;
}

// Declared ahead because SetRecords and SetPlainValue call each other: a record's member may
// itself be a record.
bool SetPlainValue(const SceneField& field, void* address, std::string& problem);

// Fills the records of a record field from their written members.
bool SetRecords(const SceneField& field, void* address, std::string& problem) {
  // One address per written record, in the same order, so records[i] belongs to values[i]. Members
  // that the file leaves out are not touched here.
  const std::vector<void*> records = field.info->prepare_records(address, field.values.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    for (const SceneField& member : std::get<SceneRecord>(field.values[i]).members)
      if (!SetPlainValue(member, member.info->member_address(records[i]), problem)) return false;
  return true;
}

// Sets a field at `address` that needs no object of the world; false with `problem` for an
// asset that cannot be taken.
bool SetPlainValue(const SceneField& field, void* address, std::string& problem) {
  switch (field.info->kind) {
    case FieldKind::Bool:
      AssignPlain<bool>(address, field);
      return true;
    case FieldKind::Int:
      AssignPlain<int>(address, field);
      return true;
    case FieldKind::Float:
      AssignPlain<float>(address, field);
      return true;
    case FieldKind::String:
      AssignPlain<std::string>(address, field);
      return true;
    case FieldKind::Vec2:
      AssignPlain<Vec2>(address, field);
      return true;
    case FieldKind::Vec3:
      AssignPlain<Vec3>(address, field);
      return true;
    case FieldKind::Color:
      AssignPlain<Color>(address, field);
      return true;
    case FieldKind::Enum:
      // The value travels as an int, and set_enum stores it because the enum's real type is not
      // known here.
      field.info->set_enum(address, std::get<int>(field.values.front()));
      return true;
    case FieldKind::Asset: {
      std::vector<std::string> names;
      // All names are gathered first, since assign_assets takes the whole list in one call and
      // reports a failure through `problem`.
      for (const SceneValue& value : field.values) names.push_back(std::get<std::string>(value));
      return field.info->assign_assets(address, names, problem);
    }
    case FieldKind::Record:
      return SetRecords(field, address, problem);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::Binding:
      return true;  // set once the objects exist
  }
  return true;
}

}  // namespace

bool SceneBuilder::Prepare(std::string& error) {
  // Drops the components of an earlier call. From here on prepared_[i] matches scene_.objects[i],
  // and its k-th component the k-th described one; Build relies on both.
  prepared_.clear();
  prepared_.resize(scene_.objects.size());
  for (std::size_t i = 0; i < scene_.objects.size(); ++i) {
    const SceneObject& object = scene_.objects[i];
    for (const SceneComponent& described : object.components) {
      // Held by a local until all its fields are set, so the early return below destroys it.
      std::unique_ptr<Component> component = described.type->create();
      for (const SceneField& field : described.fields) {
        std::string problem;
        if (SetPlainValue(field, field.info->address(*component), problem)) continue;
        error = SceneFileError(scene_.file, ObjectPath(scene_, static_cast<int>(i)),
                               FieldName(described, field, 0), problem)
                    .text();
        return false;
      }
      // The plain pointer is kept as well because CreateObject moves `owned` away, while TargetOf
      // and SetReferences still need the component afterwards. It must be taken before the move on
      // the next line.
      prepared_[i].components.push_back(component.get());
      prepared_[i].owned.push_back(std::move(component));
    }
  }
  // Runs after the loop because a reference may point to an object further down the file.
  return CheckComponentTargets(error);
}

// The first matching component in file order wins. The check in Prepare and SetReferences both use
// this, so the component that was checked is the one that gets set.
Component* SceneBuilder::TargetOf(const SceneRef& ref, const FieldInfo& field) const {
  if (ref.object < 0) return nullptr;
  for (Component* candidate : prepared_[ref.object].components)
    if (field.is_target(*candidate)) return candidate;
  return nullptr;
}

bool SceneBuilder::CheckComponentTargets(std::string& error) const {
  for (std::size_t index = 0; index < scene_.objects.size(); ++index) {
    for (const SceneComponent& described : scene_.objects[index].components) {
      for (const SceneField& field : described.fields) {
        if (field.info->kind != FieldKind::ComponentRef) continue;
        for (std::size_t i = 0; i < field.values.size(); ++i) {
          const auto& ref = std::get<SceneRef>(field.values[i]);
          // A negative index means no object and is accepted; it becomes a null target later.
          if (ref.object < 0 || TargetOf(ref, *field.info)) continue;
          // The type may not be registered, in which case the message says "matching" instead of a
          // name.
          const TypeInfo* wanted = Registry::Instance().Find(field.info->component_type);
          error = SceneFileError(
                      scene_.file, ObjectPath(scene_, static_cast<int>(index)),
                      FieldName(described, field, i),
                      "the referenced object '" + ObjectPath(scene_, ref.object) + "' has no " +
                          (wanted ? wanted->name : std::string("matching")) + " component")
                      .text();
          return false;
        }
      }
    }
  }
  return true;
}

std::vector<GameObject*> SceneBuilder::Build(World& world, Transform* parent,
                                             const std::optional<RootPose>& root_pose) {
  // The hold covers object creation and the setting of references. A return added before
  // ReleaseLifecycle would skip the release.
  world.HoldLifecycle();
  objects_.assign(scene_.objects.size(), nullptr);
  std::vector<GameObject*> roots;
  for (std::size_t i = 0; i < scene_.objects.size(); ++i) {
    // Parents must come before their children in the scene, because CreateObject looks the parent
    // up in objects_, which is null until that object exists.
    GameObject& object = CreateObject(world, static_cast<int>(i), parent);
    if (scene_.objects[i].parent >= 0) continue;
    roots.push_back(&object);
    // Replaces the position and rotation from the file on each root, while the scale from the file
    // stays.
    if (root_pose)
      object.transform().SetPositionAndRotation(root_pose->position, root_pose->rotation);
  }
  // A second pass, since a reference may point to an object created later than its owner.
  for (std::size_t i = 0; i < scene_.objects.size(); ++i)
    for (std::size_t k = 0; k < prepared_[i].components.size(); ++k)
      SetReferences(scene_.objects[i].components[k], *prepared_[i].components[k]);
  world.ReleaseLifecycle();
  return roots;
}

GameObject& SceneBuilder::CreateObject(World& world, int index, Transform* parent) {
  const SceneObject& described = scene_.objects[index];
  Transform* under = described.parent >= 0 ? &objects_[described.parent]->transform() : parent;
  GameObject& object = world.CreateObject(described.name, under);
  object.SetTag(described.tag);
  object.SetLayer(described.layer);
  object.transform().SetLocalPosition(described.position);
  object.transform().SetLocalRotation(described.rotation);
  object.transform().SetLocalScale(described.scale);
  // Done before the components are attached, so they join an object that is already inactive.
  if (!described.active) object.SetActive(false);
  PreparedObject& prepared = prepared_[index];
  for (std::size_t k = 0; k < prepared.owned.size(); ++k) {
    // Ownership moves to the object here and leaves an empty pointer in prepared.owned.
    Component& component = object.Attach(std::move(prepared.owned[k]));
    if (!described.components[k].enabled) component.SetEnabled(false);
  }
  objects_[index] = &object;
  return object;
}

GameObject* SceneBuilder::ObjectAt(const SceneRef& ref) const {
  return ref.object >= 0 ? objects_[ref.object] : nullptr;
}

// Scene references become object handles and other alternatives pass through as they are, so each
// of those must convert to OpArg.
OpArg SceneBuilder::Argument(const SceneArg& arg) const {
  return std::visit(
      [&](const auto& value) -> OpArg {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, SceneRef>)
          return Handle<GameObject>(ObjectAt(value));
        else
          return value;
      },
      arg);
}

// Handles just the three kinds that SetPlainValue leaves for later; other fields already have
// their values.
void SceneBuilder::SetReferences(const SceneComponent& described, Component& component) const {
  for (const SceneField& field : described.fields) {
    void* address = field.info->address(component);
    if (field.info->kind == FieldKind::ObjectRef) {
      std::vector<Handle<GameObject>> handles;
      for (const SceneValue& value : field.values)
        handles.emplace_back(ObjectAt(std::get<SceneRef>(value)));
      Assign(address, *field.info, handles);
    } else if (field.info->kind == FieldKind::ComponentRef) {
      // Holds a null entry for each reference to no object, so positions in a list are kept.
      std::vector<Component*> targets;
      for (const SceneValue& value : field.values)
        targets.push_back(TargetOf(std::get<SceneRef>(value), *field.info));
      field.info->set_components(address, targets);
    } else if (field.info->kind == FieldKind::Binding) {
      std::vector<OperationBinding> bindings;
      for (const SceneValue& value : field.values) {
        const auto& described_binding = std::get<SceneBinding>(value);
        // Component and operation are copied as described and not looked up here; only the target
        // and a reference argument are turned into live objects.
        bindings.push_back({Handle<GameObject>(ObjectAt(described_binding.target)),
                            described_binding.component, described_binding.operation,
                            Argument(described_binding.arg)});
      }
      Assign(address, *field.info, bindings);
    }
  }
}

}  // namespace ark
