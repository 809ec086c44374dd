#pragma once
// Checking a script's conditions against the running game: what was expected and what was
// found, for the message "expected EXPECTED but found FOUND".

#include <cstddef>
#include <string>

#include "app/script.h"

namespace ark {

class Game;
class LogCapture;

struct ConditionCheck {
  bool holds = false;
  std::string expected;
  std::string found;
};

/// Where a condition looks: the game, the captured log, and the number of lines the capture
/// had been written when the last log-mark ran.
struct ConditionSources {
  Game& game;
  const LogCapture& log;
  std::size_t log_mark = 0;
};

ConditionCheck CheckCondition(const script::Condition& condition, const ConditionSources& sources);

}  // namespace ark
