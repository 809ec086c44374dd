#pragma once
// What the interface's layout reads, written out as words so that two frames compare with a
// plain equality: the screen, the world's components version (which components are live, and
// where objects hang), and the placement fields of every live widget. Texts, colours and
// sprites are not in it: the layout keeps pointers to them and drawing reads them as they are.

#include <cstdint>
#include <vector>

#include "platform/world.h"

namespace ark {

void ReadLayoutInputs(const World& world, Vec2 screen, std::vector<std::uint32_t>& out);

}  // namespace ark
