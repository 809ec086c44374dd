/*
 * Menu helpers that resolve a reference first and act only if it is there. When it is missing they
 * log against the calling component and return, so a badly wired screen keeps running. ChildAt
 * logs nothing and leaves the null check to its caller.
 */
#include "frontend/menu_actions.h"

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/loading_screen.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "state/SoundManager.h"

namespace ark {

void ShowObject(const Component& owner, const Handle<GameObject>& target, std::string_view field,
                bool active) {
  if (GameObject* object = target.get()) {
    object->SetActive(active);
    return;
  }
  owner.LogError(std::string(field) + " is not set; it is not switched " + (active ? "on" : "off"));
}

void SetLabel(const Component& owner, const Handle<Text>& label, std::string_view field,
              const std::string& value) {
  if (Text* text = label.get()) {
    text->text = value;
    return;
  }
  owner.LogError(std::string(field) + " is not set; \"" + value + "\" is not shown");
}

void PlayClick(const Component& owner) {
  if (SoundManager* sounds = SoundManager::Instance)
    sounds->PlayOneShotSounds(sounds->click);
  else
    owner.LogError("no SoundManager is registered; the click is not played");
}

void LoadThroughPanel(const Component& owner, const Handle<GameObject>& panel,
                      std::string_view field, const std::string& scene) {
  GameObject* object = panel.get();
  // The panel itself may be missing or may hold no loader; both end in the same error line, and
  // the scene is not loaded.
  SceneLoader* loader = object ? object->GetComponentInChildren<SceneLoader>(true) : nullptr;
  if (!loader) {
    owner.LogError(std::string(field) + " holds no SceneLoader; \"" + scene + "\" is not loaded");
    return;
  }
  loader->LoadLevel(scene);
}

GameObject* ChildAt(const GameObject& parent, std::size_t index) {
  const auto& children = parent.transform().children();
  // Valid indices run from 0 to size - 1: with three children, 2 gives the last one and 3 gives
  // nullptr.
  return index < children.size() ? &children[index]->gameObject() : nullptr;
}

}  // namespace ark
