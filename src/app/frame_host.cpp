/*
 * Answers a headless run's screenshot request with a log line, reporting success.
 */
#include "app/frame_host.h"

#include "platform/log.h"

namespace ark {

bool NullFrameHost::SaveScreenshot(const std::string& file) {
  Log::Info("screenshots need a window; none taken (" + file + ")");
  return true;
}

}  // namespace ark
