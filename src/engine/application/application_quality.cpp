/*
 * Keeps the process-wide quality level, which starts at the highest and is clamped to the valid
 * range on every change.
 */
#include <algorithm>
#include <array>

#include "platform/application.h"
#include "platform/log.h"

namespace ark {
namespace {

int quality_level = QualitySettings::kLevelCount - 1;

}  // namespace

int QualitySettings::GetQualityLevel() {
  return quality_level;
}

void QualitySettings::SetQualityLevel(int level) {
  const int clamped = std::clamp(level, 0, kLevelCount - 1);
  if (clamped != level)
    Log::Error("Quality level " + std::to_string(level) + " is outside 0.." +
               std::to_string(kLevelCount - 1) + "; level " + std::to_string(clamped) +
               " is used.");
  quality_level = clamped;
}

std::string QualitySettings::LevelName(int level) {
  // The array takes its size from kLevelCount, so raising that without adding a name leaves a null
  // pointer, which cannot become a std::string.
  static const std::array<const char*, kLevelCount> names = {
      "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic", "Finest"};
  return level >= 0 && level < kLevelCount ? names[static_cast<std::size_t>(level)] : "";
}

}  // namespace ark
