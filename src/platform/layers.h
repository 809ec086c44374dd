#pragma once
// Names of the 32 object layers (physics filtering, camera culling) and masks built from them.
// The names are scene data (content/layers.json), installed by the host at start-up.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ark {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
 public:
  /// Layer number of a name; -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of a layer; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  /// Mask of the named layers; unknown names add nothing (and are logged).
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static void SetNames(const std::array<std::string, 32>& names);
  /// Reads {"layers": ["Default", "TransparentFX", ...]} (index = layer); false with an error
  /// line naming the file when it cannot be read, and the names stay as they were.
  static bool LoadFile(const std::string& path);
};

}  // namespace ark
