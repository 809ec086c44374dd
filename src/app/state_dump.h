#pragma once
// The state of a world as JSON, for a script's `dump`: the open scene, the clocks, and every
// object active in the hierarchy with its components and texts. An inactive object is listed
// (with "active": false) where its parent is active, but its subtree is not.

#include <nlohmann/json.hpp>
#include <string>

namespace ark {

class World;

nlohmann::json DumpState(World& world);
/// Writes the dump to `file`; false with `error` set when the file cannot be written.
bool WriteStateDump(World& world, const std::string& file, std::string& error);

}  // namespace ark
