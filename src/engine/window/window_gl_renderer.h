#pragma once
// The windowed renderer: an SDL window with OpenGL 3.3. Each frame it lays out and handles
// the interface, draws every camera (the 3D scene at the quality's resolution scale and edge
// smoothing, with shadows where the quality has them), draws the interface on top and shows
// the frame.

#include <memory>

#include "engine/render/gl_api.h"
#include "engine/render/render_frame.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_sdl.h"
#include "platform/window.h"

namespace ark {

struct GlResources;

class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(World& world);
  ~GlRenderer() override;

  /// Opens the window and builds the GL resources; false with `error` when it cannot.
  bool Open(const RenderSettings& settings, std::string& error);

  bool headless() const override { return false; }
  bool PollEvents(Input& input) override { return window_.PollEvents(input); }
  bool Screenshot(const std::string& path) override;
  int width() const override { return window_.width(); }
  int height() const override { return window_.height(); }
  void SetSize(int width, int height) override { window_.SetSize(width, height); }
  void SetFullscreen(bool fullscreen) override { window_.SetFullscreen(fullscreen); }
  bool fullscreen() const override { return window_.fullscreen(); }
  void Render() override;

 private:
  void DrawCameraTextures();
  void DrawScreenCameras(GLuint output);
  /// Cameras, then the interface, into framebuffer `output` (0 = the window).
  void DrawPicture(GLuint output);

  World& world_;
  SdlWindow window_;  // first: the GL context outlives every resource below
  std::unique_ptr<GlResources> gl_;
  FrameCollector collector_;
  RenderFrame frame_;
  UiSystem ui_;
  bool has_frame_ = false;
};

}  // namespace ark
