#pragma once
// The gameplay screens as a player meets them: reading and closing objective panels, watching
// the results count, pressing on at a stage break, buying fuel when the tank runs dry. A
// pause is left to whoever paused.

#include <string>

namespace ark {

class World;

enum class PanelStep {
  Play,      ///< no screen in the way: play the task
  Busy,      ///< a screen is up or coming: wait (a press may have been made)
  Complete,  ///< the level is done and its results have finished counting
  Failed     ///< the level-failed screen is up
};

struct PanelResult {
  PanelStep step = PanelStep::Play;
  std::string doing;  ///< for reports while busy: "reading the objective", ...
};

class AutopilotPanels {
 public:
  /// Seconds a text must stand unchanged before it counts as read. [Units: s, unscaled]
  static constexpr double kReadTime = 0.3;

  /// Looks at the screens after the last frame and presses what a player would press now.
  PanelResult Handle(World& world);

 private:
  PanelResult Objective(World& world);

  std::string read_text_;  // the objective text as last seen
  double read_since_ = 0;  // unscaled time it has stood unchanged since
};

}  // namespace ark
