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

constexpr int kArrows = 0, kWheel = 1, kTilt = 2, kJoystick = 3;
constexpr float kRadToDeg = 180 / 3.14159265f;

bool Held(const Handle<Button>& button) {
  return button && button->isPressed();
}

// The held pointer that went down inside `area`, if any.
const Pointer* PointerIn(const Input& in, const RectTransform* area) {
  if (!area) return nullptr;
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

void DrivingControls::ShowPanel() {
  for (int i = 0; i < static_cast<int>(panels.size()); ++i)
    if (GameObject* panel = panels[i].get()) panel->SetActive(i == scheme_);
}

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
  const Vec2 half = glm::max(area.size() * 0.5f, Vec2(1, 1));
  return glm::clamp((pointer->position - area.center()) / half, Vec2(-1, -1), Vec2(1, 1));
}

DriveInput DrivingControls::Read() const {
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
  if (steeringWheel)
    steeringWheel->transform().SetLocalEulerAngles({0, 0, -in.steer * wheelLockAngle});
  if (CarController* controller = Car())
    controller->SetInput(in.throttle, in.steer, in.brake, in.handbrake);
}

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
