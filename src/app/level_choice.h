#pragma once
// --level, --vehicle and --free: store what the menus would have stored before the gameplay
// scene opens, so a level can be started straight from the command line.

#include <optional>

namespace ark {

struct LevelChoice {
  std::optional<int> level;  ///< challenge level counted from 1 [Limit: >= 1]
  std::optional<int> vehicle;
  bool free_roam = false;

  bool any() const { return level || vehicle || free_roam; }
};

/// Challenge environment of an overall level number: 0 base (1..26), 1 snow (27..36),
/// 2 desert (37 on).
int EnvironmentOfLevel(int level);

/// Writes the mode ("free" or, with a level, "challange"), the level with its environment and
/// the vehicle into the preference store. Parts not given keep their stored values.
void StoreLevelChoice(const LevelChoice& choice);

}  // namespace ark
