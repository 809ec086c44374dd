/*
 * Builds the video panel, counts it down and reports how it ended. Open wires the widgets to a new
 * panel; from then on Update ends it at zero, Close ends it early, and OnDestroy covers a panel
 * torn down from elsewhere. All three check finished_, so only the first of them reports.
 */
#include "kits/video_panel.h"

#include <cmath>
#include <string>

#include "kits/video_panel_widgets.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

VideoPanel& VideoPanel::Open(World& world, float seconds, std::function<void(bool)> on_finished,
                             std::function<void()> on_click) {
  using namespace kit_widgets;
  GameObject& root = Overlay(world, "Rewarded Video", 1000);
  GameObject& backdrop = Area(root, "Video", {0, 0}, {1, 1});
  Fill(backdrop, {0.04f, 0.04f, 0.06f, 1});
  backdrop.AddComponent<Button>().AddListener(std::move(on_click));
  Text& countdown =
      Label(Area(root, "Countdown", {0.05f, 0.85f}, {0.7f, 0.95f}), "", 48, TextAnchor::MiddleLeft);
  VideoPanel& panel = root.AddComponent<VideoPanel>();
  TextButton(root, "Close", "X", {0.92f, 0.86f}, {0.98f, 0.96f}).AddListener([&panel] {
    panel.Close();
  });
  panel.remaining = seconds;
  panel.countdown = Handle<Text>(&countdown);
  panel.onFinished = std::move(on_finished);
  // Fills the label at once, as it was created with empty text.
  panel.ShowRemaining();
  return panel;
}

void VideoPanel::Update() {
  if (finished_) return;
  remaining -= time().unscaledDeltaTime();
  if (remaining <= 0) {
    Finish(true);
    return;
  }
  ShowRemaining();
}

void VideoPanel::OnDestroy() {
  if (finished_) return;
  finished_ = true;
  if (onFinished) onFinished(false);
}

void VideoPanel::Close() {
  if (!finished_) Finish(false);
}

void VideoPanel::ShowRemaining() {
  // Rounds up, so 4.2 s left reads 5 and the last fraction of a second still reads 1.
  if (Text* text = countdown.get())
    text->text = "Video ends in " + std::to_string(static_cast<int>(std::ceil(remaining)));
}

void VideoPanel::Finish(bool watched) {
  // Set before the callback and Destroy, so that a Close from inside the callback or the OnDestroy
  // that follows cannot report a second time.
  finished_ = true;
  if (onFinished) onFinished(watched);
  world().Destroy(gameObject());
}

ARK_REGISTER_COMPONENT(VideoPanel, {
  t.Field("remaining", &VideoPanel::remaining);
  t.Field("countdown", &VideoPanel::countdown);
  t.Op("Close", &VideoPanel::Close);
})

}  // namespace ark
