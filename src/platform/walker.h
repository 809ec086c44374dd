#pragma once
// The walking-character kit: a character on a kinematic capsule (WalkerController), the input
// that steers it relative to the camera (WalkerInput), an on-screen stick (VirtualJoystick) and
// the third-person camera that follows the character steered now (WalkerCamera).
//
// The controller moves in fixed steps: it finds the ground with a downward ray, walks along it
// up and down slopes and low steps, falls under the world's gravity when nothing is below, and
// stops at walls, using ray casts along the move and overlap tests after it. It turns smoothly
// toward where it goes and sets the float "InputMagnitude" (0 standing, 1 at full run) on the
// Animator on its object or one of its children, when that animator has the parameter. When
// enabled it gives its object a CapsuleCollider standing on the object's origin if it has none,
// and makes its Rigidbody (added if missing) kinematic, without gravity or rotation.

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class Collider;
class RectTransform;
struct RaycastHit;

class WalkerController : public Component {
 public:
  float walkSpeed = 2;         ///< [Units: m/s] [Limit: >= 0]
  float runSpeed = 5;          ///< [Units: m/s] [Limit: >= 0]
  float acceleration = 20;     ///< speed gained or lost per second [Units: m/s²] [Limit: > 0]
  float turnSpeed = 540;       ///< [Units: degrees/s] [Limit: > 0]
  float maxSlope = 45;         ///< steepest walkable ground [Units: degrees] [Limit: 0..89]
  float stepOffset = 0.3f;     ///< tallest step walked up without stopping [Units: m]
  float capsuleRadius = 0.4f;  ///< the capsule created when the object has none [Units: m]
  float capsuleHeight = 1.6f;  ///< the capsule created when the object has none [Units: m]

  /// Walks toward `direction` (world space, flattened; length above 1 counts as 1) until told
  /// otherwise; `run` uses `runSpeed`.
  void Move(Vec3 direction, bool run);
  /// Stands still at once.
  void Stop();

  bool isGrounded() const { return grounded_; }
  /// Horizontal speed now [Units: m/s].
  float speed() const { return speed_; }
  /// Speed over `runSpeed`, 0..1: what the animator's "InputMagnitude" is given.
  float inputMagnitude() const;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  struct Capsule {
    Vec3 feet;  // bottom of the capsule, on its axis
    float radius;
    float height;
  };
  Capsule WorldCapsule() const;
  void EnsureBody();
  void Turn(float dt);
  Vec3 Slide(const Capsule& capsule, Vec3 motion) const;
  bool NearestWall(const Capsule& capsule, Vec3 direction, float reach, RaycastHit& hit) const;
  /// The two spheres that stand for the capsule in overlap tests.
  std::array<Vec3, 2> SphereCenters(const Capsule& capsule) const;
  std::vector<Collider*> Overlaps(const Capsule& capsule) const;
  /// What the capsule overlaps that is not in `before`.
  std::vector<Collider*> NewOverlaps(const Capsule& capsule,
                                     const std::vector<Collider*>& before) const;
  /// The sideways move that takes the capsule out of the colliders it has `met`.
  Vec3 PushOut(const Capsule& capsule, const std::vector<Collider*>& met) const;
  Vec3 Settle(const Capsule& capsule, float dt);
  void PublishMagnitude();

  Vec3 direction_{0, 0, 0};
  Vec3 heading_{0, 0, 0};  // last direction walked in, kept while slowing down
  bool run_ = false;
  float speed_ = 0;
  float vertical_speed_ = 0;
  bool grounded_ = false;
};

/// An on-screen stick: a pointer that goes down inside its RectTransform drags it; its value
/// is the drag from the centre over half the widget's shorter side, at most 1 long. `knob`, when
/// set, is moved with the drag.
class VirtualJoystick : public Component {
 public:
  Handle<RectTransform> knob;
  float deadZone = 0.1f;  ///< values shorter than this read 0 [Limit: 0..1]

  /// -1..1 on each axis (+x right, +y up); zero while not dragged.
  Vec2 value() const { return value_; }
  bool dragged() const { return pointer_ >= 0; }

  /// The first enabled joystick of `world`; nullptr when there is none.
  static VirtualJoystick* Active(const World& world);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Release();
  void PlaceKnob();

  int pointer_ = -1;
  Vec2 value_{0, 0};
};

/// Steers the WalkerController on its object from W A S D or the arrows, the gamepad's left
/// stick, an on-screen joystick and moves set by code. The stick, the joystick and code moves
/// are relative to the camera's yaw. The keys steer the character itself: W or Up walks where
/// it faces, A/D or Left/Right turn it at `keyTurnRate` (walking or standing), S or Down turns
/// it round and walks it toward the camera. Left Shift, the gamepad's right trigger or
/// SetRun(true) runs.
class WalkerInput : public Component {
 public:
  /// Object whose yaw turns the input; empty = the main camera.
  Handle<GameObject> cameraObject;
  /// Empty = the first enabled joystick in the world.
  Handle<VirtualJoystick> joystick;
  float keyTurnRate = 110;  ///< A/D turning [Units: degrees/s]

  /// A move from code (x right, y forward, relative to the camera), added to the devices';
  /// it stays until changed.
  void SetMove(Vec2 move) { code_move_ = move; }
  void SetRun(bool run) { code_run_ = run; }
  /// The move handed to the controller last, in world space (x, z).
  Vec2 lastMove() const { return last_move_; }

  void OnDisable() override;
  void Update() override;

 private:
  /// The gamepad's stick and the on-screen joystick, relative to the camera.
  Vec2 StickMove() const;
  bool Running() const;
  float CameraYaw() const;

  Vec2 code_move_{0, 0};
  bool code_run_ = false;
  Vec2 last_move_{0, 0};
};

/// A third-person camera behind and above its target. It swings round behind the target while
/// the target heads away from it (less than 90 degrees off the camera's heading) and holds its
/// heading while the target comes toward it. A new target is reached over `switchTime` seconds
/// instead of by a cut. Switched off and on again, it starts afresh behind its target: the
/// target has usually been carried elsewhere meanwhile (an animal stowed in a vehicle). Behind
/// something low it looks down over it; behind a wall too high for that it pulls in. It never
/// sits inside a collider, and a target that starts enclosed is first seen from an open side.
class WalkerCamera : public Component {
 public:
  Handle<GameObject> target;
  float distance = 5;          ///< behind the pivot [Units: m]
  float height = 1.5f;         ///< pivot above the target's origin [Units: m]
  float pitch = 15;            ///< looking down [Units: degrees]
  float followSharpness = 10;  ///< position smoothing [Units: 1/s] [Limit: > 0]
  float turnSharpness = 6;     ///< yaw smoothing [Units: 1/s] [Limit: > 0]
  float switchTime = 0.8f;     ///< [Units: s] [Limit: >= 0]

  void SetMainTarget(GameObject* new_target);
  /// True while moving over to a new target.
  bool switching() const { return switch_left_ > 0; }

  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  void Snap(const GameObject& to);
  Vec3 Pivot(const GameObject& of) const;
  Pose Follow(const GameObject& of, float dt);
  Vec3 Unobstructed(const GameObject& of, Vec3 pivot, Vec3 wanted) const;
  /// Extra downward tilt that clears the view back to the target from `yaw`; 0 when none does.
  float LiftNeeded(const GameObject& of, float yaw) const;
  /// How far from the pivot the camera gets when looking from `yaw` [Units: m].
  float Reach(const GameObject& of, float yaw) const;
  /// The heading to start behind `of` from: its own, unless something close hides it from there.
  float OpenYaw(const GameObject& of) const;

  Vec3 pivot_{0, 0, 0};
  float yaw_ = 0;
  float lift_ = -1;  // extra tilt now [degrees]; negative until the first pose
  bool placed_ = false;
  Vec3 from_position_{0, 0, 0};
  Quat from_rotation_ = kQuatIdentity;
  float switch_left_ = 0;
};

}  // namespace ark
