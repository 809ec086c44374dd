/*
 * Builds the loading panel and drives it from the load operation until that ends. Everything
 * needed later, the caption included, is copied or moved into the screen, so updates never go back
 * to the loader.
 */
#include "kits/scene_loader_screen.h"

#include <cmath>

#include "kits/video_panel_widgets.h"
#include "platform/loading_screen.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

LoadingScreen& LoadingScreen::Open(World& world, const SceneLoader& loader, std::string scene,
                                   std::shared_ptr<AsyncOperation> operation) {
  using namespace kit_widgets;
  GameObject& root = Overlay(world, "Loading Screen", 900);
  Fill(Area(root, "Backdrop", {0, 0}, {1, 1}), loader.backgroundColor);
  Text& label =
      Label(Area(root, "Caption", {0.1f, 0.2f}, {0.9f, 0.3f}), "", 44, TextAnchor::MiddleCenter);
  Fill(Area(root, "Bar Frame", {0.1f, 0.12f}, {0.9f, 0.16f}), {1, 1, 1, 0.15f});
  // Shares the frame's rectangle, so a fill amount of 1 covers the frame exactly.
  Image& bar = Fill(Area(root, "Bar", {0.1f, 0.12f}, {0.9f, 0.16f}), loader.barColor);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.raycastTarget = false;

  LoadingScreen& screen = root.AddComponent<LoadingScreen>();
  screen.bar = Handle<Image>(&bar);
  screen.label = Handle<Text>(&label);
  screen.operation_ = std::move(operation);
  screen.scene_ = std::move(scene);
  screen.caption_ = loader.caption;
  // Shows the first figure at once instead of leaving the caption empty until the first update.
  // The operation, widgets and caption must be set by now.
  screen.Show(screen.operation_->progress());
  return screen;
}

void LoadingScreen::Update() {
  if (!operation_) return;
  Show(operation_->progress());
  // Tested after the display is refreshed, so the final progress still reaches the bar. Success
  // and failure both close the panel.
  if (!operation_->isDone()) return;
  if (operation_->failed())
    Log::Error("loading screen: scene '" + scene_ +
               "' did not load (see above); the panel closes and the open scene stays.");
  // With the operation released, a further update would return at its first line.
  operation_.reset();
  world().Destroy(gameObject());
}

float LoadingScreen::shownProgress() const {
  const Image* image = bar.get();
  return image ? image->fillAmount : 0;
}

// A missing bar or label is skipped. Progress is clamped and rounded, so 0.456 reads as 46%.
void LoadingScreen::Show(float progress) {
  if (Image* image = bar.get()) image->fillAmount = Clamp01(progress);
  if (Text* text = label.get())
    text->text = caption_ + " " +
                 std::to_string(static_cast<int>(std::round(Clamp01(progress) * 100))) + "%";
}

ARK_REGISTER_COMPONENT(LoadingScreen, {
  t.Field("bar", &LoadingScreen::bar);
  t.Field("label", &LoadingScreen::label);
})

}  // namespace ark
