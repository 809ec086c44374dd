#pragma once
// Helicopter flight: the controller on the helicopter's body, its follow camera and the
// on-screen flight controls.
//
// HelicopterController sits on the helicopter's root object, next to a dynamic Rigidbody and a
// BoxCollider (whose bottom face is the landing gear). It flies by forces and velocity changes
// only; the physics engine does every collision.
//
// Input axes, each -1..1, summed over the sources and clamped:
//   lift   collective, + climbs:   Space or E / LeftShift or Q, gamepad right stick up/down
//   yaw    + turns right:          D / A, gamepad right stick x
//   pitch  + flies forward:        W or Up / S or Down, gamepad left stick y
//   roll   + strafes right:        Right / Left, gamepad left stick x
// plus the code channel SetInput (an autopilot, or FlightControls while it is live), which holds
// its values until set again.
//
// Behaviour:
//   - lift held: climbs or descends at up to maxClimbSpeed / maxDescentSpeed, slowing near the
//     ground so that it touches down gently;
//   - lift released: holds altitude with a critically damped spring on height, anchored where
//     the climb or descent comes to rest without overshooting;
//   - the body tilts toward the input (nose down forward, banked into a strafe) and turns at up
//     to maxYawRate while horizontal speed follows the input up to maxSpeed;
//   - landed (ground within groundClearance under the gear, by a downward ray that passes
//     through trigger volumes and the helicopter's own colliders, such as a carried cage) with
//     no upward lift: the engine idles, no rotor force acts and it sits still; lift up takes off
//     again;
//   - placed elsewhere by code (a level's start pose): it holds the new altitude;
//   - engine off: no rotor force at all, it falls and lands;
//   - component disabled: input is ignored and the helicopter holds where it is, in the air or
//     on the ground (its body is made kinematic until the component is enabled again, when it
//     resumes hovering at that altitude).

#include "platform/button.h"
#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class Rigidbody;

struct FlightInput {
  float lift = 0;
  float yaw = 0;
  float pitch = 0;
  float roll = 0;
};

class HelicopterController : public Component {
 public:
  bool engineOn = true;
  bool keyboardInput = true;     ///< also read the keyboard and a gamepad
  float maxClimbSpeed = 5;       ///< [Units: m/s] [Limit: > 0]
  float maxDescentSpeed = 4;     ///< [Units: m/s] [Limit: > 0]
  float maxSpeed = 15;           ///< horizontal [Units: m/s] [Limit: > 0]
  float maxYawRate = 90;         ///< [Units: degrees/s] [Limit: >= 0]
  float maxTilt = 20;            ///< [Units: degrees] [Limit: 0..60]
  float maxAcceleration = 15;    ///< rotor acceleration beyond gravity [Units: m/s²] [Limit: > 0]
  float hoverStiffness = 9;      ///< spring of the altitude hold [Units: 1/s²] [Limit: > 0]
  float speedResponse = 2;       ///< how fast speeds follow input [Units: 1/s] [Limit: > 0]
  float tiltResponse = 5;        ///< how fast the body follows its target attitude [Units: 1/s]
  float groundClearance = 0.1f;  ///< gear to ground gap that still counts as landed [Units: m]

  /// Code input; each axis is clamped to -1..1, a non-finite value is refused with an error line
  /// and the previous values are kept.
  void SetInput(float lift, float yaw, float pitch, float roll);
  void StartEngine() { engineOn = true; }
  void StopEngine() { engineOn = false; }

  /// Standing on something under its gear, as of the last fixed step.
  bool isGrounded() const { return grounded_; }
  /// Grounded with the engine on and no upward lift: the rotor turns without lifting.
  bool isIdling() const { return idling_; }
  /// The height the altitude hold steers to. [Units: m]
  float holdAltitude() const { return hold_altitude_; }
  /// The summed input of the last fixed step.
  FlightInput currentInput() const { return applied_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  FlightInput GatherInput() const;
  void SenseGround(Rigidbody& body);
  void FollowTeleport();
  void Fly(Rigidbody& body, const FlightInput& in);
  float VerticalAcceleration(Vec3 velocity, float lift);
  void Steer(Rigidbody& body, const FlightInput& in);

  FlightInput code_input_;
  FlightInput applied_;
  float gear_height_ = 0;  // transform origin to the bottom of the box collider
  float height_above_ground_ = 0;
  float hold_altitude_ = 0;
  Vec3 expected_position_{0, 0, 0};
  bool grounded_ = false;
  bool idling_ = false;
  bool frozen_ = false;  // disabled: body held kinematic
  bool was_kinematic_ = false;
};

/// Follows `Target` from behind and above, turning with its heading only (the helicopter's tilt
/// does not swing the view), easing toward that place and view every frame.
class HelicopterCamera : public Component {
 public:
  Handle<GameObject> Target;
  Vec3 offset{0, 5, -12};   ///< in the target's heading frame [Units: m]
  float lookHeight = 1;     ///< looks this far above the target's origin [Units: m]
  float followSpeed = 4;    ///< position easing [Units: 1/s] [Limit: > 0]
  float rotationSpeed = 6;  ///< view easing [Units: 1/s] [Limit: > 0]

  /// Jumps to the follow place and view at once (level start, after a teleport).
  void SnapToTarget();
  void LateUpdate() override;

 private:
  bool Desired(Vec3& position, Vec3& look_at) const;
};

/// Held on-screen buttons feeding a helicopter's code input every frame while this is live; when
/// it stops being live the input is cleared. `helicopter` empty: the first live
/// HelicopterController in the world.
class FlightControls : public Component {
 public:
  Handle<HelicopterController> helicopter;
  Handle<Button> liftUp;
  Handle<Button> liftDown;
  Handle<Button> yawLeft;
  Handle<Button> yawRight;
  Handle<Button> forward;
  Handle<Button> back;
  Handle<Button> left;
  Handle<Button> right;

  /// Creates a plain layout of the eight buttons under this object (which must carry a
  /// RectTransform inside a canvas) for every button field that is empty.
  void CreateDefaultLayout();
  void Update() override;
  void OnDisable() override;

 private:
  HelicopterController* Helicopter() const;

  Handle<HelicopterController> fed_;  // the controller given input last
};

}  // namespace ark
