/*
 * Translates between area names, area indices and the ids Recast stores.
 */
#include "engine/navigation/nav_areas.h"

#include <recastnavigation/Recast.h>

#include <array>

#include "platform/navigation.h"

namespace ark {
namespace {

// The position is the area index, so "Not Walkable" must stay at kNavAreaNotWalkable, which is 1.
constexpr std::array<std::string_view, 6> kAreaNames = {"Walkable", "Not Walkable", "Jump",
                                                        "Road",     "Sidewalk",     "Grass"};
static_assert(kAreaNames.size() <= kMaxNavAreas);

}  // namespace

int Navigation::GetAreaFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAreaNames.size(); ++i)
    if (kAreaNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::string_view NavAreaName(int area) {
  if (area < 0 || area >= static_cast<int>(kAreaNames.size())) return {};
  return kAreaNames[area];
}

unsigned char ToRecastArea(int area) {
  if (area == kNavAreaNotWalkable) return RC_NULL_AREA;
  // Recast's null area is 0, so index 0 has to move up: "Road" goes from 3 to 4.
  return static_cast<unsigned char>(area + 1);
}

}  // namespace ark
