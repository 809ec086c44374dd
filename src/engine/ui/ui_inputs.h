#pragma once
// What the interface's layout reads, written out as words so that two frames compare with a
// plain equality: the screen, the world's components version (which components are live, and
// where objects hang), and the placement fields of every live widget. Texts, colours and
// sprites are not in it: the layout keeps pointers to them and drawing reads them as they are.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui.h"

namespace ark {

class World;

// Where the words lie: a header (the screen, the components version), then kRectWords for each
// live RectTransform in turn, of which the first kPlacementWords are its placement fields (the
// rest its scale), then the other widgets' fields.
inline constexpr std::size_t kHeaderWords = 4;
inline constexpr std::size_t kRectWords = 12;
inline constexpr std::size_t kPlacementWords = 10;

/// Writes the words into `out` and, when given, the RectTransforms they were read from, in
/// their order, into `rects`.
void ReadLayoutInputs(const World& world, Vec2 screen, std::vector<std::uint32_t>& out,
                      std::vector<RectTransform*>* rects = nullptr);

}  // namespace ark
