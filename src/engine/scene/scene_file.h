#pragma once
// Reading scene and template files into checked descriptions.
//
// Nothing here touches a world, so a scene may be read on a background thread while the open
// scene keeps running. The format is described in content/README.md.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/scene_description.h"

namespace ark {

/// A test the readers make every thousand objects; when it says true, the read is refused with
/// "the load was stopped". Set once by the host (the stop signals); may be called from the
/// background thread a scene is read on.
void SetSceneReadStopRequest(std::function<bool()> stop_requested);

/// Reads the scene file at `path`, with templates from `templates_dir`. Throws SceneFileError
/// naming the file, object and field of the first fault, or when the scene would hold more than
/// the build's scene_object_limit objects; nothing is returned then.
SceneDescription ReadSceneFile(const std::string& path, const std::string& templates_dir);

/// Reads template `name` (`templates_dir/NAME.json`) into a description with one root object.
/// Throws SceneFileError like ReadSceneFile.
SceneDescription ReadTemplateFile(std::string_view name, const std::string& templates_dir);

/// A scene or template name that stays inside its folder: not empty, no "..", no leading '/'
/// and no backslash.
bool IsContentName(std::string_view name);

}  // namespace ark
