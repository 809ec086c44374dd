/*
 * Reads a scene on a task of its own and hands the result over by polling. The constructor starts
 * the read, Collect moves its outcome into the members, and Finish sets the end state and drops
 * the scene. Until Collect takes the outcome, the future is the only link between the task and
 * this object.
 */
#include "engine/scene/scene_load_operation.h"

#include <chrono>

#include "engine/scene/scene_error.h"
#include "engine/scene/scene_file.h"

namespace ark {

SceneLoadOperation::SceneLoadOperation(SceneEntry entry, std::string templates_dir)
    : entry_(std::move(entry)) {
  // The task owns copies of what it reads, so it never depends on the director or the world.
  reading_ = std::async(std::launch::async, [path = entry_.path, templates_dir] {
    try {
      return Outcome{ReadSceneFile(path, templates_dir), {}};
    } catch (const SceneFileError& e) {
      // Errors travel as text in the Outcome, since get() would otherwise rethrow them out of
      // Collect.
      return Outcome{std::nullopt, e.text()};
    } catch (const std::exception& e) {
      return Outcome{std::nullopt, path + ": " + e.what()};
    }
  });
}

std::shared_ptr<SceneLoadOperation> SceneLoadOperation::Refused() {
  std::shared_ptr<SceneLoadOperation> refused(new SceneLoadOperation());
  // There is no future here, so this flag has to stop Collect before it waits on one.
  refused->collected_ = true;
  refused->Finish(false);
  return refused;
}

bool SceneLoadOperation::Collect(bool wait) {
  if (collected_) return true;
  if (wait) reading_.wait();
  if (reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  // get() leaves the future invalid, so `collected_` must turn later calls away above.
  Outcome outcome = reading_.get();
  scene_ = std::move(outcome.scene);
  error_ = std::move(outcome.error);
  collected_ = true;
  if (scene_) progress_ = 0.9f;
  return true;
}

void SceneLoadOperation::Finish(bool loaded) {
  // A failed load keeps the progress it had: 0.9 if the scene was read, 0 if not.
  progress_ = loaded ? 1.0f : progress_;
  done_ = true;
  failed_ = !loaded;
  scene_.reset();
}

}  // namespace ark
