// Turns keys, the gamepad's stick, an on-screen joystick and code moves into a walk relative
// to the camera's yaw.

#include <cmath>

#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/walker.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerPressed = 0.5f;

Vec2 ClampLength(Vec2 v) {
  const float length = glm::length(v);
  return length > 1 ? v / length : v;
}

float Axis(const Input& input, Key positive, Key positive_alt, Key negative, Key negative_alt) {
  float value = 0;
  if (input.GetKey(positive) || input.GetKey(positive_alt)) value += 1;
  if (input.GetKey(negative) || input.GetKey(negative_alt)) value -= 1;
  return value;
}

}  // namespace

void WalkerInput::OnDisable() {
  last_move_ = Vec2(0);
  if (auto* controller = gameObject().GetComponent<WalkerController>()) controller->Stop();
}

void WalkerInput::Update() {
  auto* controller = gameObject().GetComponent<WalkerController>();
  if (!controller) return;
  last_move_ = ClampLength(DeviceMove() + code_move_);
  const Vec3 local{last_move_.x, 0, last_move_.y};
  controller->Move(EulerToQuat({0, CameraYaw(), 0}) * local, Running());
}

Vec2 WalkerInput::DeviceMove() const {
  const Input& in = input();
  Vec2 move{Axis(in, Key::D, Key::Right, Key::A, Key::Left),
            Axis(in, Key::W, Key::Up, Key::S, Key::Down)};
  if (in.gamepadConnected()) {
    const Vec2 stick{in.GetGamepadAxis(GamepadAxis::LeftX), in.GetGamepadAxis(GamepadAxis::LeftY)};
    if (glm::length(stick) > kStickDeadZone) move += stick;
  }
  VirtualJoystick* stick = joystick ? joystick.get() : VirtualJoystick::Active(world());
  if (stick && stick->isActiveAndEnabled()) move += stick->value();
  return move;
}

bool WalkerInput::Running() const {
  const Input& in = input();
  return code_run_ || in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) ||
         (in.gamepadConnected() && in.GetGamepadAxis(GamepadAxis::RightTrigger) > kTriggerPressed);
}

float WalkerInput::CameraYaw() const {
  const GameObject* view = cameraObject.get();
  if (!view)
    if (const Camera* main = Camera::Main(world())) view = &main->gameObject();
  if (!view) return 0;
  const Transform& t = view->transform();
  // A camera looking straight down steers by its top edge.
  return walker::YawOf(t.forward(), walker::YawOf(t.up()));
}

ARK_REGISTER_COMPONENT(WalkerInput, {
  t.Field("cameraObject", &WalkerInput::cameraObject);
  t.Field("joystick", &WalkerInput::joystick);
  t.Op("SetRun", &WalkerInput::SetRun);
})

}  // namespace ark
