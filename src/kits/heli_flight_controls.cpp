/*
 * Turns eight on-screen buttons into the four flight axes and passes them to one helicopter on
 * every update. The helicopter last fed is remembered, because it keeps its input until told
 * otherwise: disabling the controls has to send it zeros, or it would fly on with the last buttons
 * held.
 */
#include "kits/heli_control_layout.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {
namespace {

// An unassigned button counts as released, so a partial layout still works.
float Held(const Handle<Button>& button) {
  return button && button->isPressed() ? 1.0f : 0.0f;
}

// Opposite buttons held together cancel to 0.
float Axis(const Handle<Button>& plus, const Handle<Button>& minus) {
  return Held(plus) - Held(minus);
}

}  // namespace

// An assigned helicopter wins even when it is inactive. Otherwise the search runs anew on each
// call, so control passes on when the current one is switched off.
HelicopterController* FlightControls::Helicopter() const {
  if (helicopter) return helicopter.get();
  for (auto* found : world().FindObjectsOfType<HelicopterController>())
    if (found->isActiveAndEnabled()) return found;
  return nullptr;
}

void FlightControls::Update() {
  HelicopterController* heli = Helicopter();
  if (!heli) return;
  heli->SetInput(Axis(liftUp, liftDown), Axis(yawRight, yawLeft), Axis(forward, back),
                 Axis(right, left));
  fed_ = heli;
}

void FlightControls::OnDisable() {
  if (HelicopterController* heli = fed_.get()) heli->SetInput(0, 0, 0, 0);
  fed_ = nullptr;
}

// Fills only the empty slots, so buttons already assigned are kept and a second call adds no
// duplicates. Offsets at the {1, 0} anchor are negative in x to point back into the panel.
void FlightControls::CreateDefaultLayout() {
  using heli::ControlButton;
  Transform& panel = transform();
  // Left thumb: collective and turn. Right thumb: fly forward, back and sideways.
  if (!liftUp) liftUp = ControlButton(world(), panel, "Lift Up", "Up", {0, 0}, {260, 400});
  if (!liftDown) liftDown = ControlButton(world(), panel, "Lift Down", "Down", {0, 0}, {260, 160});
  if (!yawLeft) yawLeft = ControlButton(world(), panel, "Turn Left", "Turn L", {0, 0}, {140, 280});
  if (!yawRight)
    yawRight = ControlButton(world(), panel, "Turn Right", "Turn R", {0, 0}, {380, 280});
  if (!forward) forward = ControlButton(world(), panel, "Forward", "Fwd", {1, 0}, {-260, 400});
  if (!back) back = ControlButton(world(), panel, "Back", "Back", {1, 0}, {-260, 160});
  if (!left) left = ControlButton(world(), panel, "Left", "Left", {1, 0}, {-380, 280});
  if (!right) right = ControlButton(world(), panel, "Right", "Right", {1, 0}, {-140, 280});
}

ARK_REGISTER_COMPONENT(FlightControls, {
  t.Field("helicopter", &FlightControls::helicopter);
  t.Field("liftUp", &FlightControls::liftUp);
  t.Field("liftDown", &FlightControls::liftDown);
  t.Field("yawLeft", &FlightControls::yawLeft);
  t.Field("yawRight", &FlightControls::yawRight);
  t.Field("forward", &FlightControls::forward);
  t.Field("back", &FlightControls::back);
  t.Field("left", &FlightControls::left);
  t.Field("right", &FlightControls::right);
  t.Op("CreateDefaultLayout", &FlightControls::CreateDefaultLayout);
})

}  // namespace ark
