#pragma once
// The registry of component types: for each, its fields (set by the scene loader) and its
// operations callable by name (delayed calls, interface controls bound in scene files, the
// scenario runner). Each component type registers once, next to its class:
//
//   ARK_REGISTER_COMPONENT(Rotate, {
//     t.Field("angle_y", &Rotate::angle_y);
//     t.Op("Spin", &Rotate::Spin);
//   })
//
// A plain struct held in a field (a record, or a list of records) names its members once:
//
//   template <> struct RecordTraits<Prize> {
//     static void Describe(RecordBuilder<Prize>& r) { r.Field("amount", &Prize::amount); }
//   };

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/asset_traits.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/operation_binding.h"

namespace ark {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Enum,
  ObjectRef,
  ComponentRef,
  Asset,
  Binding,
  Record
};

/// Records (plain structs with values of their own) are written in scene files as an object of
/// their members; a record type lists its members by specialising this template with
/// `static void Describe(RecordBuilder<R>& r);`
template <class R>
struct RecordTraits;

struct TypeInfo;

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  bool list = false;                                // a std::vector of the kind
  std::type_index component_type = typeid(void);    // ComponentRef: the referenced type
  std::function<bool(const Component&)> is_target;  // ComponentRef: type test
  std::vector<std::string> enum_names;              // Enum: names by value 0, 1, ...
  std::function<void*(Component&)> address;         // the field, or its vector when `list`
  std::function<void*(void*)> member_address;       // a record's member: it inside the record
  std::function<void(void*, int)> set_enum;         // Enum only
  std::function<int(const void*)> get_enum;         // Enum only
  /// Asset only: sets the field (or, for a list, the whole list) from asset names; false with
  /// the reason when a name is not an asset of that kind.
  std::function<bool(void*, const std::vector<std::string>&, std::string&)> assign_assets;
  /// ComponentRef only: sets the field (or the whole list) to the given components, each of
  /// which passes `is_target` (nullptr for none).
  std::function<void(void*, const std::vector<Component*>&)> set_components;
  /// ComponentRef, not a list: the referenced component, or nullptr.
  std::function<Component*(const void*)> get_component;
  /// Record only: its members, each found in a record by `member_address`.
  std::vector<FieldInfo> members;
  /// Record only: the addresses of the records to set: for a list, `count` new default
  /// records replacing the old ones; else the field itself, whose unwritten members stay.
  std::function<std::vector<void*>(void*, std::size_t)> prepare_records;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index base_type = typeid(void);  // registered base whose members are inherited
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  /// Own fields and operations first, then the base type's.
  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
  bool IsA(const TypeInfo& other) const;
  const TypeInfo* base() const;
};

class Registry {
 public:
  static Registry& Instance();
  /// A second registration under the same name is refused with an error line.
  const TypeInfo* Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  std::vector<const TypeInfo*> All() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

/// Calls the operation `name` of `component` with `arg`; false (and an error line naming the
/// component's object, its type and the operation) when the operation is unknown or the
/// argument does not fit.
bool CallOperation(Component& component, std::string_view name, const OpArg& arg = {});

namespace registry_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct ListElement {
  using type = T;
};
template <class T>
struct ListElement<std::vector<T>> {
  using type = T;
};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};
template <class T, class = void>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<T, std::void_t<decltype(AssetTraits<T>::Assign)>> : std::true_type {};
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(RecordTraits<T>::Describe)>> : std::true_type {};

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Handle<GameObject>>)
    return ArgKind::Object;
  else
    static_assert(sizeof(D) == 0, "unsupported operation argument type");
}

template <class A>
A ArgValue(const OpArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return std::get<bool>(arg);
  else if constexpr (std::is_integral_v<D>)
    return static_cast<D>(std::get<int>(arg));
  else if constexpr (std::is_floating_point_v<D>)
    return static_cast<D>(std::get<float>(arg));
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return std::get<std::string>(arg);
  else if constexpr (std::is_same_v<D, GameObject*>)
    return std::get<Handle<GameObject>>(arg).get();
  else
    return std::get<Handle<GameObject>>(arg);
}

void StartTask(Component& component, Task task);

template <class R>
void DescribeRecord(FieldInfo& field);

template <class V>
void DescribeValue(FieldInfo& field) {
  if constexpr (std::is_same_v<V, bool>)
    field.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<V, int>)
    field.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<V, float>)
    field.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<V, std::string>)
    field.kind = FieldKind::String;
  else if constexpr (std::is_same_v<V, Vec2>)
    field.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<V, Vec3>)
    field.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<V, Color>)
    field.kind = FieldKind::Color;
  else if constexpr (std::is_same_v<V, Handle<GameObject>>)
    field.kind = FieldKind::ObjectRef;
  else if constexpr (std::is_same_v<V, OperationBinding>)
    field.kind = FieldKind::Binding;
  else if constexpr (IsHandle<V>::value) {
    using Target = typename IsHandle<V>::Target;
    static_assert(std::is_base_of_v<Component, Target>);
    field.kind = FieldKind::ComponentRef;
    field.component_type = typeid(Target);
    field.is_target = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
    field.set_components = [list = field.list](void* p, const std::vector<Component*>& targets) {
      auto handle = [](Component* c) { return Handle<Target>(dynamic_cast<Target*>(c)); };
      if (!list) {
        *static_cast<Handle<Target>*>(p) =
            targets.empty() ? Handle<Target>() : handle(targets.front());
        return;
      }
      auto& handles = *static_cast<std::vector<Handle<Target>>*>(p);
      handles.clear();
      for (Component* c : targets) handles.push_back(handle(c));
    };
    if (!field.list)
      field.get_component = [](const void* p) -> Component* {
        return static_cast<const Handle<Target>*>(p)->get();
      };
  } else if constexpr (IsAsset<V>::value) {
    field.kind = FieldKind::Asset;
    field.assign_assets = [list = field.list](void* p, const std::vector<std::string>& names,
                                              std::string& error) {
      if (!list)
        return !names.empty() && AssetTraits<V>::Assign(*static_cast<V*>(p), names.front(), error);
      std::vector<V> assets(names.size());
      for (std::size_t i = 0; i < names.size(); ++i)
        if (!AssetTraits<V>::Assign(assets[i], names[i], error)) return false;
      *static_cast<std::vector<V>*>(p) = std::move(assets);
      return true;
    };
  } else if constexpr (IsRecord<V>::value) {
    DescribeRecord<V>(field);
  } else {
    static_assert(sizeof(V) == 0, "unsupported field type");
  }
}

}  // namespace registry_detail

/// Names the members of record type R (see RecordTraits).
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo>& members) : members_(members) {}

  template <class V>
  void Field(std::string name, V R::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.member_address = [member](void* record) -> void* {
      return &(static_cast<R*>(record)->*member);
    };
    using Value = typename registry_detail::ListElement<V>::type;
    static_assert(IsPlainMember<Value>(),
                  "a record's members are numbers, texts, vectors, colours or lists of them");
    field.list = registry_detail::IsVector<V>::value;
    registry_detail::DescribeValue<Value>(field);
    members_.push_back(std::move(field));
  }

 private:
  // Members are read and set before any object exists, so they hold values of their own:
  // no references, bindings, assets or records.
  template <class V>
  static constexpr bool IsPlainMember() {
    return !std::is_same_v<V, OperationBinding> && !registry_detail::IsHandle<V>::value &&
           !registry_detail::IsAsset<V>::value && !registry_detail::IsRecord<V>::value;
  }

  std::vector<FieldInfo>& members_;
};

template <class R>
void registry_detail::DescribeRecord(FieldInfo& field) {
  field.kind = FieldKind::Record;
  RecordBuilder<R> builder(field.members);
  RecordTraits<R>::Describe(builder);
  field.prepare_records = [list = field.list](void* p, std::size_t count) {
    std::vector<void*> records;
    if (!list) {
      records.push_back(p);
      return records;
    }
    auto& values = *static_cast<std::vector<R>*>(p);
    values.assign(count, R{});
    for (R& record : values) records.push_back(&record);
    return records;
  };
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Inherit the fields and operations registered for the base type B.
  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base_type = typeid(B);
  }

  template <class V>
  void Field(std::string name, V T::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    if constexpr (registry_detail::IsVector<V>::value) {
      field.list = true;
      registry_detail::DescribeValue<typename registry_detail::IsVector<V>::Element>(field);
    } else {
      registry_detail::DescribeValue<V>(field);
    }
    info_.fields.push_back(std::move(field));
  }

  /// An enumeration field, written in scene files by name or by value.
  template <class E>
  void Enum(std::string name, E T::*member, std::vector<std::string> names) {
    static_assert(std::is_enum_v<E>);
    FieldInfo field;
    field.name = std::move(name);
    field.kind = FieldKind::Enum;
    field.enum_names = std::move(names);
    field.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    field.set_enum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
    field.get_enum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
    info_.fields.push_back(std::move(field));
  }

  /// An operation with no argument or one; a member returning Task is started as a timed
  /// sequence of the component.
  template <class R>
  void Op(std::string name, R (T::*method)()) {
    AddOp(std::move(name), ArgKind::None, [method](Component& c, const OpArg&) {
      Run<R>(c, [&] { return (static_cast<T&>(c).*method)(); });
    });
  }
  template <class R, class A>
  void Op(std::string name, R (T::*method)(A)) {
    AddOp(std::move(name), registry_detail::ArgKindOf<A>(), [method](Component& c, const OpArg& a) {
      Run<R>(c, [&] { return (static_cast<T&>(c).*method)(registry_detail::ArgValue<A>(a)); });
    });
  }

 private:
  template <class R, class F>
  static void Run(Component& c, F&& invoke) {
    if constexpr (std::is_same_v<R, Task>)
      registry_detail::StartTask(c, invoke());
    else
      invoke();
  }

  void AddOp(std::string name, ArgKind arg, std::function<void(Component&, const OpArg&)> call) {
    info_.operations.push_back({std::move(name), arg, std::move(call)});
  }

  TypeInfo& info_;
};

template <class T>
const TypeInfo* RegisterComponent(std::string name, void (*describe)(TypeBuilder<T>&)) {
  DeclareComponentClass<T>();
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(T);
  info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  info.is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  TypeBuilder<T> builder(info);
  describe(builder);
  return Registry::Instance().Add(std::move(info));
}

}  // namespace ark

#define ARK_REGISTER_COMPONENT(Type, ...)                                     \
  namespace {                                                                 \
  const ::ark::TypeInfo* const ark_registered_##Type =                        \
      ::ark::RegisterComponent<Type>(#Type, [](::ark::TypeBuilder<Type>& t) { \
        (void)t;                                                              \
        __VA_ARGS__                                                           \
      });                                                                     \
  }
