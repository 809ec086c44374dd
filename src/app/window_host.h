#pragma once
// The frame host over the renderer: a window's events before each frame, its picture after.
// The renderer presents during the world's render step, so Present has nothing left to do.

#include "app/frame_host.h"

namespace ark {

class Renderer;

class WindowHost : public FrameHost {
 public:
  explicit WindowHost(Renderer& renderer) : renderer_(renderer) {}

  bool PollEvents(Input& input) override;
  void Present() override {}
  /// A real window runs at the display's pace; the headless renderer at fixed steps.
  bool realTime() const override;
  bool SaveScreenshot(const std::string& file) override;

 private:
  Renderer& renderer_;
};

}  // namespace ark
