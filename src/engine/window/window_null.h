#pragma once
// The headless renderer: no window and no GL, but the same screen size, interface layout and
// pointer handling as a window, so tests and headless runs press the same controls.

#include "engine/ui/ui_system.h"
#include "platform/window.h"

namespace ark {

class NullRenderer : public Renderer {
 public:
  NullRenderer(World& world, const RenderSettings& settings);

  bool headless() const override { return true; }
  bool PollEvents(Input&) override { return true; }
  bool Screenshot(const std::string& path) override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  void SetSize(int width, int height) override;
  void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
  bool fullscreen() const override { return fullscreen_; }
  void Render() override;

 private:
  World& world_;
  int width_;
  int height_;
  bool fullscreen_;
  UiSystem ui_;
};

}  // namespace ark
