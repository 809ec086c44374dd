/*
 * Stands in for the window when there is none: it keeps a size of at least 1x1, publishes it to
 * Screen and steps the interface against it, but draws nothing.
 */
#include "engine/window/window_null.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/log.h"

namespace ark {

NullRenderer::NullRenderer(World& world, const RenderSettings& settings)
    : world_(world),
      width_(std::max(settings.width, 1)),
      height_(std::max(settings.height, 1)),
      fullscreen_(settings.fullscreen) {
  Screen::SetSize(width_, height_);
}

bool NullRenderer::Screenshot(const std::string& path) {
  Log::Error("Screenshot '" + path + "' not taken: running without a window, nothing is drawn.");
  return false;
}

void NullRenderer::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Screen::SetSize(width_, height_);
}

// Publishes the size before the step, in the same order as the windowed renderer.
void NullRenderer::Render() {
  Screen::SetSize(width_, height_);
  ui_.Step(world_, {static_cast<float>(width_), static_cast<float>(height_)});
}

}  // namespace ark
