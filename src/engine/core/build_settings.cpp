/*
 * Holds one settings object for the whole program; Install replaces its contents, so references
 * from Current stay valid and show the new values.
 */
#include "platform/build_settings.h"

#include <utility>

namespace ark {
namespace {

BuildSettings& Installed() {
  static BuildSettings settings;
  return settings;
}

}  // namespace

const BuildSettings& BuildSettings::Current() {
  return Installed();
}

void BuildSettings::Install(BuildSettings settings) {
  Installed() = std::move(settings);
}

}  // namespace ark
