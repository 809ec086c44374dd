/*
 * Draws the world and its interface through OpenGL into the SDL window. Open creates the window
 * first, since the GL resources need its context, and must succeed before anything is drawn. A
 * frame then runs in a fixed order: the interface is stepped, the world is collected into
 * `frame_`, cameras with a target texture are drawn, then the screen cameras, then the interface
 * mesh, and the buffers are swapped. Screenshot follows the same path but lays out without
 * handling pointers and reads the pixels before the swap.
 */
#include "engine/window/window_gl_renderer.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/application/application_url.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_readback.h"
#include "engine/render/gl_scene_pass.h"
#include "engine/render/gl_targets.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/render_quality.h"
#include "engine/ui/ui_font.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_sprites.h"
#include "platform/application.h"
#include "platform/log.h"

namespace ark {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Without a chosen quality, a software rasterizer starts here: the top level (4x MSAA, soft
// 2048 shadows) takes it four times as long per frame, well below 60 frames a second.
constexpr int kSoftwareDefaultQuality = 4;

// Looks for a part of the string because drivers add details such as versions around the name.
bool IsSoftwareRasterizer(std::string_view renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

// Needs a current GL context, as glGetString returns null without one; a null name is treated as
// hardware. A quality given in the settings wins.
void ChooseDefaultQuality(const RenderSettings& settings) {
  if (settings.quality >= 0) return;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name ? name : "";
  if (!IsSoftwareRasterizer(renderer)) return;
  QualitySettings::SetQualityLevel(kSoftwareDefaultQuality);
  Log::Info("Renderer: " + std::string(renderer) + " draws in software; graphics quality " +
            std::to_string(kSoftwareDefaultQuality) + " (--quality chooses another).");
}

}  // namespace

// Member order matters: `sprites` draws into `atlas` while being constructed, so `atlas` must be
// declared before it.
struct GlResources {
  GlScenePass scene;
  GlUiPass ui;
  GlTarget scene_image;  // the 3D scene when scaled or smoothed
  GlTextureTargets textures;
  UiAtlas atlas;
  SpriteAtlas sprites{atlas};
  Font regular, bold;
  bool has_regular = false, has_bold = false;
  UiMesh ui_mesh;
};

GlRenderer::GlRenderer(World& world) : world_(world) {}

// The GL objects are released here, while the window's context still exists.
GlRenderer::~GlRenderer() {
  gl_.reset();
  SetDesktopSession(false);
}

bool GlRenderer::Open(const RenderSettings& settings, std::string& error) {
  if (!window_.Open(settings, error)) return false;
  gl_ = std::make_unique<GlResources>();
  std::string font_error;
  gl_->has_regular = gl_->regular.Load(kRegularFont, gl_->atlas, font_error);
  gl_->has_bold = gl_->bold.Load(kBoldFont, gl_->atlas, font_error);
  if (!gl_->has_regular) Log::Error("Interface text is not drawn: " + font_error + ".");
  // The sprites and both fonts are in the atlas by the time the interface pass receives it. A
  // missing font is not fatal, but a pass that fails to start is.
  if (!gl_->scene.Init(error) || !gl_->ui.Init(gl_->atlas, error)) {
    gl_.reset();
    return false;
  }
  Screen::SetSize(window_.width(), window_.height());
  SetDesktopSession(true);
  ChooseDefaultQuality(settings);
  return true;
}

// Runs before the screen is drawn so that the interface can show these textures as they are in
// this frame.
void GlRenderer::DrawCameraTextures() {
  const QualityProfile& quality = QualityProfileFor(QualitySettings::GetQualityLevel());
  for (const Camera* camera : frame_.cameras) {
    if (camera->targetTexture.empty()) continue;
    GlTarget& target =
        gl_->textures.Get(camera->targetTexture, camera->targetWidth, camera->targetHeight);
    target.Bind();
    gl_->scene.Draw(frame_, *camera, {0, 0, target.width(), target.height()}, quality, false);
  }
}

void GlRenderer::DrawScreenCameras(GLuint output) {
  const QualityProfile& quality = QualityProfileFor(QualitySettings::GetQualityLevel());
  const int w = window_.width(), h = window_.height();
  // The scene goes straight into the output unless it is drawn smaller or smoothed.
  const bool separate = quality.resolutionScale < 1 || quality.msaaSamples > 0;
  int tw = w, th = h;
  if (separate) {
    // A 1280x720 window at scale 0.75 gives a 960x540 image; the lower bound of 1 keeps a tiny
    // window from asking for an empty one.
    gl_->scene_image.Ensure(std::max(1, static_cast<int>(std::lround(w * quality.resolutionScale))),
                            std::max(1, static_cast<int>(std::lround(h * quality.resolutionScale))),
                            quality.msaaSamples);
    tw = gl_->scene_image.width();
    th = gl_->scene_image.height();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, separate ? gl_->scene_image.fbo() : output);
  glViewport(0, 0, tw, th);
  // Cleared once for the whole target, so parts that no camera's viewport covers stay black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* camera : frame_.cameras) {
    if (!camera->targetTexture.empty()) continue;
    const auto at = [](float fraction, int size) {
      return static_cast<int>(std::lround(fraction * static_cast<float>(size)));
    };
    // Viewports are fractions of the image being drawn, not of the window: a camera starting at x
    // 0.5 begins at 480 in a 960 wide image.
    const GlViewport viewport{
        at(camera->viewportPosition.x, tw), at(camera->viewportPosition.y, th),
        std::max(1, at(camera->viewportSize.x, tw)), std::max(1, at(camera->viewportSize.y, th))};
    gl_->scene.Draw(frame_, *camera, viewport, quality, true);
  }
  if (!separate) return;
  // Copies the scene image to the output, with linear filtering only when the sizes differ; at
  // equal size each pixel maps to one pixel.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->scene_image.fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
  glBlitFramebuffer(0, 0, tw, th, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                    tw != w || th != h ? GL_LINEAR : GL_NEAREST);
}

void GlRenderer::DrawPicture(GLuint output) {
  DrawCameraTextures();
  DrawScreenCameras(output);
  // The camera passes may leave another framebuffer bound, so the output is bound again for the
  // interface.
  glBindFramebuffer(GL_FRAMEBUFFER, output);
  // A font that did not load is passed as null.
  const UiFonts fonts{gl_->has_regular ? &gl_->regular : nullptr,
                      gl_->has_bold ? &gl_->bold : nullptr};
  BuildUiMesh(ui_.frame(), fonts, gl_->sprites, gl_->ui_mesh);
  gl_->ui.Draw(gl_->ui_mesh, window_.width(), window_.height(), gl_->textures);
}

void GlRenderer::Render() {
  const int w = window_.width(), h = window_.height();
  window_.ApplySleepTimeout(Screen::sleepTimeout());
  Screen::SetSize(w, h);
  ui_.Step(world_, {static_cast<float>(w), static_cast<float>(h)});
  // Collected after the interface step, so whatever that step changes in the world is already in
  // this picture.
  collector_.Collect(world_, frame_);
  DrawPicture(0);
  window_.Swap();
  has_frame_ = true;
}

// Draws the world as it stands now into the window's own back buffer, reads that back and
// presents it: the file holds exactly the frame the window then shows, drawn through the same
// framebuffer (its depth buffer included).
bool GlRenderer::Screenshot(const std::string& path) {
  if (!has_frame_) {
    Log::Error("Screenshot '" + path + "' not taken: no frame has been drawn yet.");
    return false;
  }
  const int w = window_.width(), h = window_.height();
  // Layout instead of Step: this frame's pointers must not be handled a second time.
  ui_.Layout(world_, {static_cast<float>(w), static_cast<float>(h)});
  collector_.Collect(world_, frame_);
  DrawPicture(0);
  // Has to come before Swap, after which the contents of the back buffer are undefined.
  const bool saved = SaveFramebufferPng(0, w, h, path);
  window_.Swap();
  return saved;
}

}  // namespace ark
