/*
 * Shows how many preference changes are still unsaved. EndFrame compares the store's count with
 * the last one seen and touches the world only when it differs, calling Create when there is no
 * notice to update.
 */
#include "engine/store/save_notice.h"

#include <string>

#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

// Above every canvas of the game.
constexpr int kSortingOrder = 10000;

}  // namespace

std::string SaveNotice::Message(std::size_t unsaved) {
  return "Progress is not being saved (" + std::to_string(unsaved) +
         (unsaved == 1 ? " change" : " changes") + " waiting)";
}

void SaveNotice::EndFrame() {
  const std::size_t unsaved = PlayerPrefs::UnsavedCount();
  if (unsaved == shown_) return;
  shown_ = unsaved;
  // With nothing unsaved there is no point in creating a notice just to hide it.
  if (!notice_.get() && unsaved == 0) return;
  if (!notice_.get()) Create();
  // At zero the notice is hidden, not destroyed, and its old text stays until the next count
  // replaces it.
  notice_.get()->SetActive(unsaved > 0);
  if (Text* line = line_.get(); line && unsaved > 0) line->text = Message(unsaved);
}

void SaveNotice::Create() {
  GameObject& root = world_.CreateObject("SaveNotice");
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  GameObject& line = world_.CreateObject("Line", &root.transform());
  auto& rect = line.AddComponent<RectTransform>();
  // Anchors from x = 0 to 1 at y = 1 with a zero width delta span the full top edge; the pivot at
  // y = 1 makes the 48 units of height hang down from it.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, 48};
  auto& text = line.AddComponent<Text>();
  text.fontSize = 32;
  text.color = {1, 0.85f, 0.3f, 1};
  text.alignment = TextAnchor::MiddleCenter;
  text.outline = true;
  world_.scenes().DontDestroyOnLoad(root);
  notice_ = &root;
  line_ = &text;
}

}  // namespace ark
