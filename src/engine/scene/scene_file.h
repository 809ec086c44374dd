#pragma once
// Reading scene and template files into checked descriptions.
//
// Nothing here touches a world, so a scene may be read on a background thread while the open
// scene keeps running. The format is described in content/README.md.

#include <string>
#include <string_view>

#include "engine/scene/scene_description.h"

namespace ark {

/// Reads the scene file at `path`, with templates from `templates_dir`. Throws SceneFileError
/// naming the file, object and field of the first fault; nothing is returned then.
SceneDescription ReadSceneFile(const std::string& path, const std::string& templates_dir);

/// Reads template `name` (`templates_dir/NAME.json`) into a description with one root object.
/// Throws SceneFileError like ReadSceneFile.
SceneDescription ReadTemplateFile(std::string_view name, const std::string& templates_dir);

/// A scene or template name that stays inside its folder: not empty, no "..", no leading '/'
/// and no backslash.
bool IsContentName(std::string_view name);

}  // namespace ark
