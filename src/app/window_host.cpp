/*
 * Passes event polling and screenshots on to the renderer; without a window a screenshot is only
 * logged and still counts as success.
 */
#include "app/window_host.h"

#include "platform/log.h"
#include "platform/window.h"

namespace ark {

bool WindowHost::PollEvents(Input& input) {
  return renderer_.PollEvents(input);
}

bool WindowHost::realTime() const {
  return !renderer_.headless();
}

bool WindowHost::SaveScreenshot(const std::string& file) {
  if (!renderer_.headless()) return renderer_.Screenshot(file);
  Log::Info("screenshots need a window; none taken (" + file + ")");
  return true;
}

}  // namespace ark
