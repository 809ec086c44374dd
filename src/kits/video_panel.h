#pragma once
// The full-screen panel a rewarded video plays in: a dark backdrop (pressing it is a click on
// the advert), a countdown "Video ends in N" and a close button. It counts down in unscaled
// time, so a paused game still plays the video.

#include <functional>

#include "platform/component.h"
#include "platform/text.h"

namespace ark {

class World;

class VideoPanel : public Component {
 public:
  /// [Units: s] time left of the video
  float remaining = 5;
  Handle<Text> countdown;
  /// Called once: true when the video ran to its end, false when it was closed before (or
  /// the panel was destroyed). The panel removes itself right after.
  std::function<void(bool watched)> onFinished;

  /// Builds the panel as a root object of `world` kept across scene loads.
  static VideoPanel& Open(World& world, float seconds, std::function<void(bool)> on_finished,
                          std::function<void()> on_click);

  void Update() override;
  void OnDestroy() override;
  /// Closes the video before its end: no reward.
  void Close();

 private:
  void ShowRemaining();
  void Finish(bool watched);
  bool finished_ = false;
};

}  // namespace ark
