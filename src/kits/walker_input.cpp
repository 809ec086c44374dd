// Turns keys, the gamepad's stick, an on-screen joystick and code moves into a walk. Sticks and
// code moves are relative to the camera's yaw; the keys steer the character itself: W walks
// where it faces, A and D turn it at an even rate a keyboard player can aim with, and S turns
// it round toward the camera.

#include <cmath>

#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/walker.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerPressed = 0.5f;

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
  const Quat view = EulerToQuat({0, CameraYaw(), 0});
  const Vec2 analog = StickMove() + code_move_;
  Vec3 move = view * Vec3{analog.x, 0, analog.y};
  const Input& in = input();
  const float forward = Axis(in, Key::W, Key::Up, Key::S, Key::Down);
  const float turn = Axis(in, Key::D, Key::Right, Key::A, Key::Left);
  if (forward < 0) {
    move += view * Vec3{turn, 0, forward};
  } else {
    if (turn != 0) {
      const float yaw = walker::YawOf(transform().forward());
      transform().SetEulerAngles({0, yaw + turn * keyTurnRate * time().deltaTime(), 0});
    }
    move += transform().forward() * forward;
  }
  move = walker::Flat(move);
  if (glm::length(move) > 1) move = glm::normalize(move);
  last_move_ = {move.x, move.z};
  controller->Move(move, Running());
}

Vec2 WalkerInput::StickMove() const {
  const Input& in = input();
  Vec2 move{0, 0};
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
  t.Field("keyTurnRate", &WalkerInput::keyTurnRate);
  t.Op("SetRun", &WalkerInput::SetRun);
})

}  // namespace ark
