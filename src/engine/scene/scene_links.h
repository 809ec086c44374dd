#pragma once
// The last step of reading a file: resolving references and bindings, then flattening.

#include "engine/scene/scene_description.h"
#include "engine/scene/scene_tree.h"

namespace ark {

/// Resolves every reference of `tree` in the scope it was written in, checks each binding's
/// operation against the components of its target and gives its argument the operation's
/// kind, then flattens the tree into file order. Throws SceneFileError naming the file, object
/// and field of the first reference that names nothing or binding that does not fit.
SceneDescription LinkSceneTree(SceneTree& tree);

}  // namespace ark
