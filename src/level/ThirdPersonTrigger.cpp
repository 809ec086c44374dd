/*
 * Switches an animal between steered and frozen by changing its body, its walker components and
 * the animator's "hit" flag together. `DeactiveAnimal` does this at once, while `ActiveAnimal`
 * starts a coroutine that restores the body first and hands over the steering after a short delay.
 * The walking controls are requested from the registered UiManagetObjective.
 */
#include "level/ThirdPersonTrigger.h"

#include <string>

#include "level/UiManagetObjective.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/walker.h"
#include "platform/world.h"

namespace ark {

namespace {
constexpr float kReleasedMass = 50;    // [Units: kg]
constexpr float kReleaseDelay = 0.1f;  // before the player steers again [Units: s, game time]

}  // namespace

void ThirdPersonTrigger::OnEnable() {
  TakeControl();
}

// Only the animal is frozen: the HUD stays in whatever control mode it had.
void ThirdPersonTrigger::DeactiveAnimal() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (body) {
    // The body outlives the Destroy call below until the frame ends, so it is stilled first.
    body->Sleep();
    body->SetKinematic(true);
  }
  SetWalkerEnabled(false);
  if (body) world().Destroy(*body);
  if (Animator* animator = gameObject().GetComponentInChildren<Animator>(true)) {
    animator->SetFloat("InputMagnitude", 0);
    animator->SetBool("hit", true);
  } else {
    LogError("no Animator on the animal; it is frozen without its standing pose");
  }
}

void ThirdPersonTrigger::ActiveAnimal() {
  StartCoroutine(ActivateAnimal());
}

Task ThirdPersonTrigger::ActivateAnimal() {
  // A body still waiting for its removal (an animal stowed earlier this frame) is gone already.
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (body && world().IsDestroyPending(*body)) body = nullptr;
  if (body) {
    // A body that is still there keeps its own mass and rotation settings, and `rigidbody` is not
    // updated.
    body->SetKinematic(false);
    body->WakeUp();
  } else {
    Rigidbody& added = gameObject().AddComponent<Rigidbody>();
    added.mass = kReleasedMass;
    added.freezeRotation = true;
    rigidbody = added;
  }
  // The delay counts in game time, so a paused game holds back the hand-over.
  co_await Seconds{kReleaseDelay};
  SetWalkerEnabled(true);
  TakeControl();
  if (Animator* animator = gameObject().GetComponentInChildren<Animator>(true))
    animator->SetBool("hit", false);
  else
    LogError("no Animator on the animal; \"hit\" is not cleared");
}

void ThirdPersonTrigger::TakeControl() {
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->ChangeControlToTps(transform());
    return;
  }
  LogError("no UiManagetObjective is registered; the walking controls are not switched on");
}

// Each part is switched on its own, so a missing one does not keep the other from changing.
void ThirdPersonTrigger::SetWalkerEnabled(bool enabled) const {
  WalkerController* walker = gameObject().GetComponent<WalkerController>();
  WalkerInput* input = gameObject().GetComponent<WalkerInput>();
  if (walker) walker->SetEnabled(enabled);
  if (input) input->SetEnabled(enabled);
  if (!walker || !input)
    LogError(std::string("no ") + (walker ? "WalkerInput" : "WalkerController") +
             " on the animal; the rest of the walker is " + (enabled ? "enabled" : "disabled") +
             " alone");
}

ARK_REGISTER_COMPONENT(ThirdPersonTrigger, {
  t.Field("rigidbody", &ThirdPersonTrigger::rigidbody);
  t.Op("DeactiveAnimal", &ThirdPersonTrigger::DeactiveAnimal);
  t.Op("ActiveAnimal", &ThirdPersonTrigger::ActiveAnimal);
  t.Op("ActivateAnimal", &ThirdPersonTrigger::ActivateAnimal);
})

}  // namespace ark
