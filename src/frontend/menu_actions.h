#pragma once
// Small actions every menu screen repeats: switching a referenced object on or off, writing a
// label, the click sound and a scene load through the loading panel a screen has just shown.

#include <string>
#include <string_view>

#include "platform/handle.h"

namespace ark {

class Component;
class GameObject;
class Text;

/// Switches `target` on or off; an unset reference is logged against `owner` under `field`.
void ShowObject(const Component& owner, const Handle<GameObject>& target, std::string_view field,
                bool active);
/// Writes `value` into `label`; an unset reference is logged against `owner` under `field`.
void SetLabel(const Component& owner, const Handle<Text>& label, std::string_view field,
              const std::string& value);
/// The interface click on the sound manager's effects channel.
void PlayClick(const Component& owner);
/// Finds the loading-screen component on `panel` or under it and loads `scene` through it.
void LoadThroughPanel(const Component& owner, const Handle<GameObject>& panel,
                      std::string_view field, const std::string& scene);
/// The `index`-th child of `parent`, or nullptr.
GameObject* ChildAt(const GameObject& parent, std::size_t index);

}  // namespace ark
