#pragma once
// Area indices of the game and the area ids Recast stores in its heightfields.

#include <string_view>

namespace ark {

inline constexpr int kNavAreaNotWalkable = 1;

/// Recast id of an area index: index + 1, and Recast's null area for "Not Walkable" (so that
/// the surface is cut away).
unsigned char ToRecastArea(int area);
/// Area index of a Recast id of a walkable span.
inline int FromRecastArea(unsigned char id) {
  return id - 1;
}

/// Name of an area index; empty when out of range.
std::string_view NavAreaName(int area);

}  // namespace ark
