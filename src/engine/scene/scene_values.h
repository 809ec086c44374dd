#pragma once
// Turning the JSON value written for a registered field into the values of a SceneField.

#include "engine/scene/scene_description.h"
#include "engine/scene/scene_json.h"

namespace ark {

/// The value(s) of `field` written as `value`; references keep their text and `scope` until
/// they are resolved. Throws FieldValueError when the value does not fit the field.
SceneField ReadFieldValue(const FieldInfo& field, const JsonValue& value, int scope);

/// Three finite numbers; throws FieldValueError otherwise.
Vec3 ReadVec3(const JsonValue& value);

}  // namespace ark
