/*
 * Turns touch controls, keys, gamepad and tilt into one throttle, brake, steer and handbrake
 * command for the player's car. Each Update reads the screen under the current scheme, reads the
 * devices, merges both, hands the result to the car and then draws it back onto the wheel and
 * pedals. The scheme number chooses both how the screen steers and which panel is visible; it is
 * loaded in Start and stored through optional hooks. Disabling the component releases the car's
 * controls.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/world.h"

namespace ark {
namespace {

// These numbers are handed to the load and store hooks and also index `panels`, so renumbering
// them would change the meaning of stored choices and of the panel order.
constexpr int kArrows = 0, kWheel = 1, kTilt = 2, kJoystick = 3;
constexpr float kRadToDeg = 180 / 3.14159265f;

bool Held(const Handle<Button>& button) {
  return button && button->isPressed();
}

float Held(const Input& in, Key key, Key alternative) {
  return in.GetKey(key) || in.GetKey(alternative) ? 1.0f : 0.0f;
}

// Compares by size but keeps the sign: -0.8 against 0.3 gives -0.8. On a tie the first argument
// wins.
float Stronger(float a, float b) {
  return std::abs(a) >= std::abs(b) ? a : b;
}

DriveInput ReadDevices(const Input& in) {
  DriveInput keys;
  keys.throttle = Held(in, Key::W, Key::Up);
  keys.brake = Held(in, Key::S, Key::Down);
  // Opposite keys held together cancel to 0.
  keys.steer = Held(in, Key::D, Key::Right) - Held(in, Key::A, Key::Left);
  keys.handbrake = in.GetKey(Key::Space);
  if (in.gamepadConnected()) {
    keys.throttle = std::max(keys.throttle, in.GetGamepadAxis(GamepadAxis::RightTrigger));
    keys.brake = std::max(keys.brake, in.GetGamepadAxis(GamepadAxis::LeftTrigger));
    const float stick = in.GetGamepadAxis(GamepadAxis::LeftX);
    // Stick offsets up to 0.1 are ignored, so a stick that rests slightly off centre does not
    // steer. A single steering key gives a full 1 or -1, which a partly tilted stick cannot
    // override.
    if (std::abs(stick) > 0.1f) keys.steer = Stronger(keys.steer, stick);
  }
  return keys;
}

void ShowHeld(const Handle<Button>& button, bool held) {
  if (Button* b = button.get()) b->keyHeld = held;
}

// The held pointer that went down inside `area`, if any.
const Pointer* PointerIn(const Input& in, const RectTransform* area) {
  if (!area) return nullptr;
  // The place of the press decides, not where the pointer is now: a finger that slides off the
  // wheel or joystick keeps control until it lifts.
  for (const Pointer& pointer : in.pointers())
    if (pointer.held && area->screenRect().Contains(pointer.pressPosition)) return &pointer;
  return nullptr;
}

}  // namespace

void DrivingControls::Start() {
  const VehicleHooks& hooks = VehicleHooks::Of(world());
  scheme_ = hooks.loadScheme ? hooks.loadScheme() : kWheel;
  if (scheme_ < kArrows || scheme_ > kJoystick) {
    LogError("the stored control scheme is " + std::to_string(scheme_) +
             ", not 0..3; using the steering wheel");
    scheme_ = kWheel;
  }
  ShowPanel();
}

// A number out of range is refused before anything changes, so neither the current scheme nor the
// stored one is touched.
void DrivingControls::SetScheme(int scheme) {
  if (scheme < kArrows || scheme > kJoystick) {
    LogError("control scheme " + std::to_string(scheme) + " is not 0..3; keeping scheme " +
             std::to_string(scheme_));
    return;
  }
  scheme_ = scheme;
  if (const auto& storeScheme = VehicleHooks::Of(world()).storeScheme) storeScheme(scheme_);
  ShowPanel();
}

// With fewer panels than schemes, a scheme without a panel simply hides them all.
void DrivingControls::ShowPanel() {
  for (int i = 0; i < static_cast<int>(panels.size()); ++i)
    if (GameObject* panel = panels[i].get()) panel->SetActive(i == scheme_);
}

// Steers by the angle between the press and the present position, seen from the wheel's centre, so
// it does not matter where the rim was grabbed. Pressing at the top and dragging to the right side
// gives -90 degrees; with a wheelLockAngle of 180 that is 0.5, half steer to the right.
float DrivingControls::WheelSteer() const {
  const Pointer* pointer = PointerIn(input(), steeringWheel.get());
  if (!pointer) return 0;
  const Vec2 centre = steeringWheel->screenRect().center();
  const Vec2 from = pointer->pressPosition - centre;
  const Vec2 to = pointer->position - centre;
  // Clockwise drags (screen +y up) steer right.
  const float turned = std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) * kRadToDeg;
  return std::clamp(-turned / std::max(wheelLockAngle, 1.0f), -1.0f, 1.0f);
}

Vec2 DrivingControls::JoystickOffset() const {
  const Pointer* pointer = PointerIn(input(), joystick.get());
  if (!pointer) return {0, 0};
  const Rect& area = joystick->screenRect();
  // At least one unit per axis, so an area without size cannot cause a division by zero. With a
  // half width of 100, a pointer 50 right of the centre gives 0.5.
  const Vec2 half = glm::max(area.size() * 0.5f, Vec2(1, 1));
  return glm::clamp((pointer->position - area.center()) / half, Vec2(-1, -1), Vec2(1, 1));
}

DriveInput DrivingControls::Read() const {
  const DriveInput screen = ReadScreen();
  const DriveInput devices = ReadDevices(input());
  DriveInput merged;
  merged.throttle = std::clamp(std::max(screen.throttle, devices.throttle), 0.0f, 1.0f);
  merged.brake = std::clamp(std::max(screen.brake, devices.brake), 0.0f, 1.0f);
  // Steering has a sign, so the larger deflection wins; a plain maximum would let a resting 0 beat
  // a left turn.
  merged.steer = std::clamp(Stronger(screen.steer, devices.steer), -1.0f, 1.0f);
  merged.handbrake = screen.handbrake || devices.handbrake;
  return merged;
}

DriveInput DrivingControls::ReadScreen() const {
  DriveInput in;
  in.throttle = Held(gasButton) ? 1.0f : 0.0f;
  in.brake = Held(brakeButton) ? 1.0f : 0.0f;
  in.handbrake = Held(handbrakeButton);
  switch (scheme_) {
    case kArrows:
      in.steer = static_cast<float>(Held(rightButton)) - static_cast<float>(Held(leftButton));
      break;
    case kWheel:
      in.steer = WheelSteer();
      break;
    case kTilt:
      in.steer = std::clamp(input().acceleration().x * tiltSensitivity, -1.0f, 1.0f);
      break;
    case kJoystick: {
      const Vec2 stick = JoystickOffset();
      in.steer = stick.x;
      // One axis serves both pedals: 0.5 up is half throttle, 0.5 down is half brake. The negative
      // side loses to the button's 0 or 1, so the pedal buttons still work in this scheme.
      in.throttle = std::max(in.throttle, stick.y);
      in.brake = std::max(in.brake, -stick.y);
      break;
    }
    default:
      break;
  }
  return in;
}

void DrivingControls::Update() {
  const DriveInput in = Read();
  // May be null; the controls are then still read and the pedals still light up.
  CarController* controller = Car();
  if (controller) controller->SetInput(in.throttle, in.steer, in.brake, in.handbrake);
  ShowInput(in, controller);
}

// Zeroes the command, since no later Update would replace the last one and the car would keep it.
// It takes the remembered car directly rather than through Car(), which could search out a
// different one.
void DrivingControls::OnDisable() {
  if (CarController* controller = car ? car.get() : found_.get())
    controller->SetInput(0, 0, 0, false);
  found_ = nullptr;
  ShowInput({}, nullptr);
}

// The wheel follows the front wheels (they turn at their own pace), the pedals light up
// under the keys that press them.
void DrivingControls::ShowInput(const DriveInput& in, const CarController* controller) const {
  if (steeringWheel) {
    const float lock = controller ? std::max(controller->maxSteerAngle, 1.0f) : 1.0f;
    // The share of full lock: front wheels at 15 of 30 degrees give 0.5, which turns a wheel with
    // a wheelLockAngle of 180 by 90 degrees. The minus sign makes right turns clockwise.
    const float turned = controller ? controller->steerAngle() / lock : 0.0f;
    steeringWheel->transform().SetLocalEulerAngles({0, 0, -turned * wheelLockAngle});
  }
  // Marks the pedal only when something other than its own press works it, such as a key, a
  // trigger or the joystick.
  ShowHeld(gasButton, in.throttle > 0 && !Held(gasButton));
  ShowHeld(brakeButton, in.brake > 0 && !Held(brakeButton));
  ShowHeld(handbrakeButton, in.handbrake && !Held(handbrakeButton));
}

// An assigned `car` always wins, even while inactive. Otherwise the car found earlier is kept as
// long as it stays active and enabled, which spares a scene search each frame; after that the
// first active one tagged Player takes over.
CarController* DrivingControls::Car() {
  if (car) return car.get();
  if (CarController* kept = found_.get(); kept && kept->isActiveAndEnabled()) return kept;
  found_ = nullptr;
  for (CarController* candidate : world().FindObjectsOfType<CarController>()) {
    if (!candidate->isActiveAndEnabled() || !candidate->gameObject().CompareTag("Player")) continue;
    found_ = candidate;
    return candidate;
  }
  return nullptr;
}

ARK_REGISTER_COMPONENT(DrivingControls, {
  t.Field("car", &DrivingControls::car);
  t.Field("panels", &DrivingControls::panels);
  t.Field("gasButton", &DrivingControls::gasButton);
  t.Field("brakeButton", &DrivingControls::brakeButton);
  t.Field("handbrakeButton", &DrivingControls::handbrakeButton);
  t.Field("leftButton", &DrivingControls::leftButton);
  t.Field("rightButton", &DrivingControls::rightButton);
  t.Field("steeringWheel", &DrivingControls::steeringWheel);
  t.Field("joystick", &DrivingControls::joystick);
  t.Field("wheelLockAngle", &DrivingControls::wheelLockAngle);
  t.Field("tiltSensitivity", &DrivingControls::tiltSensitivity);
  t.Op("SetScheme", &DrivingControls::SetScheme);
})

}  // namespace ark
