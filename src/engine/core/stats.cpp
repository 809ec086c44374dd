/*
 * Collects named providers and turns them into lines of the form name=value. Providers are asked
 * when the lines are requested, not when they are added, so what they refer to must live until
 * they are removed.
 */
#include "platform/stats.h"

#include <algorithm>
#include <utility>

namespace ark {
namespace {

struct NamedProvider {
  std::string name;
  StatsReport::Provider provider;
};

std::vector<NamedProvider>& Providers() {
  static std::vector<NamedProvider> providers;
  return providers;
}

}  // namespace

void StatsReport::Add(const std::string& name, Provider provider) {
  auto& providers = Providers();
  const auto found = std::find_if(providers.begin(), providers.end(),
                                  [&](const NamedProvider& p) { return p.name == name; });
  if (found != providers.end()) {
    // Replacing in place keeps the entry's position in the report.
    found->provider = std::move(provider);
  } else {
    providers.push_back({name, std::move(provider)});
  }
}

void StatsReport::Remove(const std::string& name) {
  std::erase_if(Providers(), [&](const NamedProvider& p) { return p.name == name; });
}

std::vector<std::string> StatsReport::Lines() {
  std::vector<std::string> lines;
  for (const NamedProvider& p : Providers()) lines.push_back(p.name + "=" + p.provider());
  return lines;
}

}  // namespace ark
