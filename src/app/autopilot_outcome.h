#pragma once
// How an autopilot run ended, and the one line that says so.

#include <string>

namespace ark {

class GameObject;

enum class AutopilotOutcome { Running, Completed, Failed, TimedOut, Stopped };

/// Exit code of a run that ended so: 0 completed, 1 otherwise.
int ExitCodeOf(AutopilotOutcome outcome);

/// Where the level stands: `level 3, objective 2 of 5 "Drive to the farm"` or `free roam, ...`.
std::string DescribeLevelPlace();

/// "autopilot: level complete after 73.2 s of game time" or, failed or stuck, where and what
/// it was doing: "autopilot: stuck after 300 s of game time in level 3, objective 2 of 5
/// "Park the truck": driving Vehicle_Pickup to the parking place at (..), at (..)".
std::string OutcomeLine(AutopilotOutcome outcome, double seconds, const std::string& doing,
                        const GameObject* pilot);

}  // namespace ark
