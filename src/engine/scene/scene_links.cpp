/*
 * Resolves the references and bindings of a loaded scene tree and flattens it into one list of
 * objects. Three passes run in a fixed order: number the nodes, link their values, then move the
 * objects out. A resolved reference holds its target's number, which is also the target's position
 * in the finished list. The first name or argument that does not fit is thrown as a
 * SceneFileError, and no scene is returned.
 */
#include "engine/scene/scene_links.h"

#include "engine/scene/scene_error.h"

namespace ark {
namespace {

const char* GivenArgName(const SceneArg& arg) {
  // index() picks the entry, so the table must keep the order of SceneArg's alternatives.
  constexpr ArgKind kinds[] = {ArgKind::None,  ArgKind::Bool,   ArgKind::Int,
                               ArgKind::Float, ArgKind::String, ArgKind::Object};
  return ArgKindName(kinds[arg.index()]);
}

// Where a value sits, for messages.
struct Where {
  const SceneNode& node;
  const SceneComponent& component;
  const SceneField& field;
  std::size_t element;
};

class Linker {
 public:
  explicit Linker(SceneTree& tree) : tree_(tree) {}

  SceneDescription Run() {
    int count = 0;
    // Numbering finishes before linking starts, because a reference may point forward. Linking
    // comes before Flatten, which empties the nodes whose components FindOperation reads.
    for (auto& root : tree_.roots) Number(*root, count);
    for (auto& root : tree_.roots) LinkNode(*root);
    SceneDescription scene;
    scene.file = tree_.file;
    scene.objects.reserve(count);
    for (auto& root : tree_.roots) Flatten(*root, -1, scene.objects);
    return scene;
  }

 private:
  // Counts parent first, just as Flatten pushes; if the two walks differed, `index` would no
  // longer match the list. A root with children B and C, where B has a child E, gives root 0, B 1,
  // E 2, C 3, with parents -1, 0, 1 and 0.
  static void Number(SceneNode& node, int& next) {
    node.index = next++;
    for (auto& child : node.children) Number(*child, next);
  }

  static void Flatten(SceneNode& node, int parent, std::vector<SceneObject>& out) {
    node.object.parent = parent;
    out.push_back(std::move(node.object));
    for (auto& child : node.children) Flatten(*child, node.index, out);
  }

  void LinkNode(SceneNode& node) {
    for (auto& component : node.object.components)
      for (auto& field : component.fields)
        for (std::size_t i = 0; i < field.values.size(); ++i)
          LinkValue(field.values[i], {node, component, field, i});
    for (auto& child : node.children) LinkNode(*child);
  }

  void LinkValue(SceneValue& value, const Where& where) {
    if (auto* ref = std::get_if<SceneRef>(&value)) Resolve(*ref, where);
    if (auto* binding = std::get_if<SceneBinding>(&value)) LinkBinding(*binding, where);
  }

  SceneNode* Resolve(SceneRef& ref, const Where& where) {
    if (ref.text.empty()) return nullptr;
    SceneNode* target = tree_.scopes[ref.scope]->Resolve(ref.text);
    if (!target) Fail(where, ref.scope, "the reference '" + ref.text + "' names no object");
    ref.object = target->index;
    return target;
  }

  void LinkBinding(SceneBinding& binding, const Where& where) {
    const SceneNode& target = *Resolve(binding.target, where);
    const OperationInfo& op = FindOperation(target, binding, where);
    binding.arg = FitArgument(op, binding, where);
  }

  const OperationInfo& FindOperation(const SceneNode& target, const SceneBinding& binding,
                                     const Where& where) {
    // The same choice OperationBinding::Invoke makes when the control is pressed.
    for (const SceneComponent& c : target.object.components) {
      // A binding without a component name tries them all. The search also goes on past a
      // component of the right name that lacks the operation, and the first match in component
      // order wins.
      if (!binding.component.empty() && c.type->name != binding.component) continue;
      if (const OperationInfo* op = c.type->FindOperation(binding.operation)) return *op;
    }
    const std::string which =
        binding.component.empty() ? "no component" : "no component '" + binding.component + "'";
    Fail(where, binding.target.scope,
         "the bound object '" + PathOf(target) + "' has " + which +
             std::string(" with operation '") + binding.operation + "'");
  }

  SceneArg FitArgument(const OperationInfo& op, SceneBinding& binding, const Where& where) {
    SceneArg& arg = binding.arg;
    switch (op.arg) {
      case ArgKind::None:
        if (std::holds_alternative<std::monostate>(arg)) return arg;
        break;
      case ArgKind::Bool:
        if (std::holds_alternative<bool>(arg)) return arg;
        break;
      case ArgKind::Int:
        if (std::holds_alternative<int>(arg)) return arg;
        break;
      case ArgKind::Float:
        if (std::holds_alternative<float>(arg)) return arg;
        // The one numeric conversion made: 2 fits a float operation as 2.0, but 2.5 is refused for
        // an int one.
        if (const int* whole = std::get_if<int>(&arg)) return static_cast<float>(*whole);
        break;
      case ArgKind::String:
        if (std::holds_alternative<std::string>(arg)) return arg;
        break;
      case ArgKind::Object:
        if (const auto* text = std::get_if<std::string>(&arg)) {
          // The name is looked up in the same scope as the binding's target; an empty one passes
          // with object -1.
          SceneRef ref{-1, *text, binding.target.scope};
          Resolve(ref, where);
          return ref;
        }
        break;
    }
    Fail(where, binding.target.scope,
         std::string("operation '") + op.name + "' takes " + ArgKindName(op.arg) +
             ", but the binding gives " + GivenArgName(arg));
  }

  [[noreturn]] void Fail(const Where& where, int scope, const std::string& problem) const {
    std::string field = where.component.type->name + "." + where.field.info->name;
    // List positions count from 0, so [2] is the third element.
    if (where.field.info->list) field += Concat("[", std::to_string(where.element), "]");
    throw SceneFileError(tree_.scopes[scope]->file, PathOf(where.node), field, problem);
  }

  SceneTree& tree_;
};

}  // namespace

SceneDescription LinkSceneTree(SceneTree& tree) {
  return Linker(tree).Run();
}

}  // namespace ark
