/*
 * Holds the process-wide screen size and sleep timeout as plain values.
 */
#include <algorithm>

#include "platform/application.h"

namespace ark {
namespace {

int sleep_timeout = Screen::kSystemSetting;
int screen_width = 1280;
int screen_height = 720;

}  // namespace

int Screen::sleepTimeout() {
  return sleep_timeout;
}
void Screen::SetSleepTimeout(int timeout) {
  sleep_timeout = timeout;
}
int Screen::width() {
  return screen_width;
}
int Screen::height() {
  return screen_height;
}

void Screen::SetSize(int width, int height) {
  // Sizes below 1 become 1, so dividing by the width or height cannot meet a zero.
  screen_width = std::max(width, 1);
  screen_height = std::max(height, 1);
}

}  // namespace ark
