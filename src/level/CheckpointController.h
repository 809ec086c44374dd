#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Checkpoint;
class LookAtTargetController;

/// The checkpoint chain: shows one checkpoint at a time, in order, with the arrow pointing at
/// it; 3 s of game time after the last one is reached the objective is done.
class CheckpointController : public Component {
 public:
  std::vector<Handle<Checkpoint>> CheckpointsList;  ///< in the order they must be reached
  Handle<LookAtTargetController> Arrow;
  Handle<Checkpoint> CurrentCheckpoint;
  int CheckpointId = 0;  ///< index of CurrentCheckpoint in CheckpointsList

  /// Hides every checkpoint and waits at the first one.
  void Start() override;
  void OnDestroy() override;

  /// Leaves the current checkpoint (hidden) and waits at `next` (shown, the arrow on it).
  void SetCurrentCheckpoint(Checkpoint& next);
  /// The current checkpoint was reached: on to the next one, or finish the chain.
  void CheckpointActivated();
  /// The objective is done.
  void UpdatePoints();

 private:
  void LeaveCurrent();
  void Finish();
};

}  // namespace ark
