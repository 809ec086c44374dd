#pragma once
// The application as a whole: opening web addresses, its identifier, quitting, the screen's
// sleep timeout and size, and the graphics quality level. These are process-wide, like the
// device they stand for.

#include <string>
#include <string_view>

namespace ark {

class Application {
 public:
  /// Opens an http or https address in the system's browser. Other schemes and addresses with
  /// spaces or control characters are refused with an error line. Headless, or before a window
  /// exists, the address is only logged.
  static void OpenURL(std::string_view url);
  /// The application's store identifier, e.g. "com.arkhauler.game" (from the build settings).
  static std::string identifier();
  /// Asks the host to end the program after the current frame.
  static void Quit();
  static bool quitRequested();
  /// Clears a quit request (a new run in the same process, tests).
  static void ResetQuit();
};

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  /// kNeverSleep keeps the screen awake; any other value leaves sleeping to the system.
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  /// Size of the drawing surface in pixels; set by the renderer.
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

/// Graphics quality levels 0 (fastest) to 6 (finest): they set the resolution scale, the
/// edge smoothing and the shadows.
class QualitySettings {
 public:
  static constexpr int kLevelCount = 7;
  static int GetQualityLevel();
  /// Levels outside 0..6 are clamped into range, with an error line.
  static void SetQualityLevel(int level);
  static std::string LevelName(int level);
};

}  // namespace ark
