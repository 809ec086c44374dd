#pragma once
// Figures printed at the end of a run with --stats. A system or component that counts
// something worth reporting adds a named provider; the host asks each for its value when the
// run ends and prints one line `name=value` per provider, after the frame timings.

#include <functional>
#include <string>
#include <vector>

namespace ark {

class StatsReport {
 public:
  using Provider = std::function<std::string()>;

  /// Adds the provider of `name`, replacing an earlier one of the same name.
  static void Add(const std::string& name, Provider provider);
  static void Remove(const std::string& name);
  /// One "name=value" line per provider, in the order they were first added.
  static std::vector<std::string> Lines();
};

}  // namespace ark
