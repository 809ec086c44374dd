/*
 * Chooses between the windowed and the headless renderer; a window that fails to open is logged
 * and replaced by the headless one, so the caller gets a renderer either way.
 */
#include "engine/window/window_gl_renderer.h"
#include "engine/window/window_null.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/window.h"

namespace ark {

std::unique_ptr<Renderer> CreateRenderer(World& world, const RenderSettings& settings) {
  // A negative quality means none was chosen.
  if (settings.quality >= 0) QualitySettings::SetQualityLevel(settings.quality);
  if (!settings.headless) {
    auto window = std::make_unique<GlRenderer>(world);
    std::string error;
    if (window->Open(settings, error)) return window;
    Log::Error("The window could not open (" + error + "); running without a window.");
  }
  return std::make_unique<NullRenderer>(world, settings);
}

}  // namespace ark
