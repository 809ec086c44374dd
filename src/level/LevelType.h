#pragma once

#include <cstdint>

namespace ark {

/// Kind of a level. Only Heli changes the set-up; Drive and ThirdPerson differ in their
/// objectives alone.
enum class LevelType : std::int32_t { Drive = 0, Heli = 1, ThirdPerson = 2 };

}  // namespace ark
