#pragma once
// A line at the top of the screen while changed values are not saved (a full disk, a store
// that could not be opened for writing), so that the player knows progress will not last.
// The notice is made the first time it is needed and kept across scenes.

#include <cstddef>
#include <string>

#include "platform/handle.h"
#include "platform/world_system.h"

namespace ark {

class World;

class GameObject;
class Text;

class SaveNotice : public WorldSystem {
 public:
  explicit SaveNotice(World& world) : world_(world) {}

  /// Follows PlayerPrefs::UnsavedCount; shown from the next frame on.
  void EndFrame() override;

  /// The notice's text for `unsaved` changed values.
  static std::string Message(std::size_t unsaved);

 private:
  void Create();

  World& world_;
  Handle<GameObject> notice_;
  Handle<Text> line_;
  std::size_t shown_ = 0;
};

}  // namespace ark
