/*
 * Walks through a list of checkpoints by listening to one at a time. `Start` hides them all and
 * enters the first; each contact calls `CheckpointActivated`, which raises the index and either
 * moves the subscription, the arrow and the visibility to the next entry or finishes. After the
 * last one a delayed `UpdatePoints` reports to the `LevelManager`. An empty list does nothing, so
 * it never completes the objective.
 */
#include "level/CheckpointController.h"

#include <string>

#include "level/Checkpoint.h"
#include "level/LevelManager.h"
#include "level/LookAtTargetController.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

namespace {
constexpr float kCompleteDelay = 3;  // after the last checkpoint [Units: s, game time]

}  // namespace

void CheckpointController::Start() {
  if (CheckpointsList.empty()) return;
  // All are hidden before the first is shown, so checkpoints left active in the scene cannot be
  // seen out of turn.
  for (std::size_t i = 0; i < CheckpointsList.size(); ++i) {
    if (Checkpoint* checkpoint = CheckpointsList[i].get())
      checkpoint->gameObject().SetActive(false);
    else
      LogError("CheckpointsList entry " + std::to_string(i) + " is not set");
  }
  CheckpointId = 0;
  if (Checkpoint* first = CheckpointsList.front().get())
    SetCurrentCheckpoint(*first);
  else
    LogError("the chain cannot start without its first checkpoint");
}

void CheckpointController::OnDestroy() {
  // The current checkpoint may outlive the chain; it must not call back into it.
  if (Checkpoint* current = CurrentCheckpoint.get()) current->CheckpointActivated.Remove(this);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint& next) {
  // Has to come before `CurrentCheckpoint` is overwritten, since it finds the old checkpoint
  // through that handle.
  LeaveCurrent();
  CurrentCheckpoint = next;
  // Subscribed before the checkpoint is shown, so a contact right at activation is not lost.
  // `this` serves as the key that `Remove` uses later.
  next.CheckpointActivated.Add(this, [this] { CheckpointActivated(); });
  if (LookAtTargetController* arrow = Arrow.get())
    arrow->Target = next.gameObject();
  else
    LogError("Arrow is not set; nothing points at '" + next.gameObject().name() + "'");
  next.gameObject().SetActive(true);
}

void CheckpointController::CheckpointActivated() {
  ++CheckpointId;
  // With three entries the contacts raise the index to 1, 2 and 3; the third meets the size and
  // finishes the chain.
  if (CheckpointId >= static_cast<int>(CheckpointsList.size())) {
    Finish();
    return;
  }
  if (Checkpoint* next = CheckpointsList[static_cast<std::size_t>(CheckpointId)].get())
    SetCurrentCheckpoint(*next);
  else
    LogError("CheckpointsList entry " + std::to_string(CheckpointId) +
             " is not set; the chain stops");
}

void CheckpointController::UpdatePoints() {
  if (LevelManager* level = LevelManager::instace)
    level->TaskCompleted();
  else
    LogError("no LevelManager is registered; the objective does not advance");
}

void CheckpointController::LeaveCurrent() {
  Checkpoint* current = CurrentCheckpoint.get();
  if (!current) return;
  current->gameObject().SetActive(false);
  // Hiding alone would leave the callback registered, and a later raise from this checkpoint would
  // advance the chain again.
  current->CheckpointActivated.Remove(this);
}

void CheckpointController::Finish() {
  LeaveCurrent();
  if (LookAtTargetController* arrow = Arrow.get()) arrow->gameObject().SetActive(false);
  // Called by name: keep the string in step with the method's registration below.
  Invoke("UpdatePoints", kCompleteDelay);
}

ARK_REGISTER_COMPONENT(CheckpointController, {
  t.Field("CheckpointsList", &CheckpointController::CheckpointsList);
  t.Field("Arrow", &CheckpointController::Arrow);
  t.Field("CurrentCheckpoint", &CheckpointController::CurrentCheckpoint);
  t.Field("CheckpointId", &CheckpointController::CheckpointId);
  t.Op("CheckpointActivated", &CheckpointController::CheckpointActivated);
  t.Op("UpdatePoints", &CheckpointController::UpdatePoints);
})

}  // namespace ark
