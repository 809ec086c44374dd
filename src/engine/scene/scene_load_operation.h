#pragma once
// A scene read on a background thread, handed to the scene director at frame boundaries.
// Only the reading runs in the background; the world is touched on the main thread alone.

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_catalog.h"
#include "engine/scene/scene_description.h"
#include "platform/scenes.h"

namespace ark {

class SceneLoadOperation : public AsyncOperation {
 public:
  /// Starts reading `entry`'s file (with templates from `templates_dir`) in the background.
  SceneLoadOperation(SceneEntry entry, std::string templates_dir);
  /// A load refused before it began: done and failed at once.
  static std::shared_ptr<SceneLoadOperation> Refused();

  float progress() const override { return progress_; }
  bool isDone() const override { return done_; }
  bool failed() const override { return failed_; }

  const SceneEntry& entry() const { return entry_; }
  /// True once the background read has finished; its result is then taken in (progress 0.9
  /// for a scene that was read). With `wait`, it waits for the read to finish.
  bool Collect(bool wait = false);
  /// The scene read, or nullptr when it was refused (see readError()). After Collect.
  const SceneDescription* description() const { return scene_ ? &*scene_ : nullptr; }
  const std::string& readError() const { return error_; }
  /// The director replaced the open scene with this one (or could not).
  void Finish(bool loaded);

 private:
  struct Outcome {
    std::optional<SceneDescription> scene;
    std::string error;
  };
  SceneLoadOperation() = default;

  SceneEntry entry_;
  std::future<Outcome> reading_;
  bool collected_ = false;
  std::optional<SceneDescription> scene_;
  std::string error_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace ark
