#pragma once
// The vehicle kit: a drivable car on raycast wheels (CarController), its follow camera
// (CarCamera) and the on-screen driving controls (DrivingControls).
//
// CarController sits on the vehicle's root object next to its Rigidbody and the chassis
// colliders. Wheel mounts are in the root's local frame; the body's centre of mass is the
// root's origin, so placing the chassis box above the origin (collider `center.y` > 0) keeps
// the mass low. The wheels keep carrying the chassis while the controller is disabled: it then
// ignores input, gives no drive, coasts with a light brake and its engine sound is off.
//
// Fuel is read and stored through the world's `VehicleHooks`, which the game installs. Each
// fixed step while `consumeFuel` is on, fuel falls by rpm / 10000 * fuelConsumptionRate * step;
// every change is reported as fuel / capacity through `fuelChanged`, which feeds the game's fuel
// gauge. A change is stored once it reaches 1 % of the capacity or 2 s of burning, when the
// tank runs dry or is filled, when the game pauses (time scale 0) and when the controller is
// disabled or destroyed (a parked vehicle, a scene change, the game's end). An empty tank stops
// the engine and calls `outOfFuel`.

#include <functional>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class AudioSource;
class Button;
class CarController;
class GameObject;
class RectTransform;
class World;
struct VehicleRig;

/// What the vehicles of one world keep between launches and whom they tell about their tank;
/// the game fills these in. Without `loadFuel` a tank starts full and without `loadScheme` the
/// driving controls start on the steering wheel; an empty hook is simply not called.
struct VehicleHooks {
  /// The hooks of `world`, kept by its vehicle system (installed on first use).
  static VehicleHooks& Of(World& world);

  std::function<float()> loadFuel;
  std::function<void(float)> storeFuel;
  /// Fuel reports for the HUD: the fraction fuel / capacity, at every change.
  std::function<void(float)> fuelChanged;
  /// Runs when a vehicle's tank runs dry.
  std::function<void(CarController&)> outOfFuel;
  /// The driving controls' scheme (see DrivingControls).
  std::function<int()> loadScheme;
  std::function<void(int)> storeScheme;
};

/// What the driver asks for. Throttle, brake 0..1; steer -1 (left) .. 1 (right).
struct DriveInput {
  float throttle = 0;
  float steer = 0;
  float brake = 0;
  bool handbrake = false;
};

class CarController : public Component {
 public:
  CarController();
  ~CarController() override;

  // Wheels, in the root's local frame. Order everywhere: front left, front right, rear left,
  // rear right.
  float wheelTrack = 1.7f;                      ///< left to right [Units: m]
  float frontAxle = 1.45f;                      ///< forward of the origin [Units: m]
  float rearAxle = -1.35f;                      ///< [Units: m]
  float wheelMountHeight = 0.35f;               ///< where the suspension hangs from [Units: m]
  float wheelRadius = 0.4f;                     ///< [Units: m] [Limit: > 0]
  float suspensionRestLength = 0.4f;            ///< [Units: m] [Limit: > 0]
  float suspensionStiffness = 28;               ///< per unit of chassis mass [Units: 1/s²]
  float suspensionDamping = 4.4f;               ///< compression damping
  float suspensionRelaxation = 2.6f;            ///< rebound damping
  float wheelGrip = 2.5f;                       ///< tyre friction coefficient [Limit: > 0]
  float rollInfluence = 0.08f;                  ///< 0: cornering forces never roll the chassis
  float antiRoll = 9000;                        ///< anti-roll bar per axle [Units: N/m]
  float downforce = 3;                          ///< [Units: N per (m/s)²]
  std::vector<Handle<GameObject>> wheelMeshes;  ///< optional visuals posed on the wheels

  // Engine and gearbox.
  float engineTorque = 250;  ///< [Units: N·m]
  float idleRpm = 900;
  float maxRpm = 6000;
  float shiftUpRpm = 4800;
  float shiftDownRpm = 2000;
  std::vector<float> gearRatios{3.0f, 1.9f, 1.35f, 1.0f, 0.8f};
  float reverseRatio = 3.4f;
  float finalDrive = 3.4f;
  float maxSpeedKmh = 110;
  float maxReverseKmh = 25;
  float brakeForce = 9000;      ///< all wheels together [Units: N]
  float handbrakeForce = 7000;  ///< rear wheels together [Units: N]
  float coastBrakeForce = 900;  ///< engine braking while coasting or disabled [Units: N]

  // Steering: full lock at standstill, narrowing to `highSpeedSteerAngle` at `highSpeedKmh`.
  float maxSteerAngle = 35;  ///< [Units: degrees]
  float highSpeedSteerAngle = 9;
  float highSpeedKmh = 90;
  float steerSpeed = 160;  ///< how fast the wheels turn [Units: degrees/s]

  // Fuel.
  bool consumeFuel = true;
  float fuelCapacity = 100;  ///< [Limit: > 0]
  float fuelConsumptionRate = 0.2f;
  float engineStartDelay = 1;  ///< after a refill, scaled time [Units: s]

  /// Runs at every consuming step with the rpm the consumption used (diagnostics, tests).
  std::function<void(float)> onFuelStep;

  /// The driver's input, kept until changed. The car reads no device itself: the driving
  /// controls (keyboard, gamepad and on-screen) feed it while they are on, so that a vehicle
  /// the player does not steer now ignores the keys that walk or fly.
  void SetInput(float throttle, float steer, float brake, bool handbrake);
  /// Fills the tank, reports and stores the fuel, and starts the engine after
  /// `engineStartDelay`; no drive until then.
  void FillFullTank();

  float fuel() const { return fuel_; }
  bool engineRunning() const { return engine_running_; }
  float rpm() const { return rpm_; }
  /// -1 reverse, 1.. forward gears.
  int gear() const { return gear_; }
  /// Signed speed along the vehicle's forward axis [Units: km/h].
  float speedKmh() const;
  /// Current steering angle of the front wheels [Units: degrees].
  float steerAngle() const { return steer_angle_; }
  /// The input used in the last step.
  const DriveInput& appliedInput() const { return applied_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  /// + drive forward, - reverse, 0 neither, from the pedals at this speed.
  float Pedal(const DriveInput& input, float kmh) const;
  float GearRatio() const;
  void UpdateEngine(float forward_speed, bool reversing);
  float DriveForce(float pedal, float forward_speed) const;
  void ApplyDrive(const DriveInput& input, float pedal, float forward_speed, float dt);
  void LoadFuel();
  void ConsumeFuel(float dt);
  void ReportFuel() const;
  void StoreFuel();
  /// Stores the tank if it changed since it was last stored.
  void StoreUnstoredFuel();
  void FindSounds();
  void UpdateSound();
  void PoseWheelMeshes();

  std::shared_ptr<VehicleRig> rig_;
  std::vector<Handle<AudioSource>> sounds_;
  DriveInput code_input_;
  DriveInput applied_;
  float fuel_ = 100;
  float stored_fuel_ = 100;  // as last read or stored
  float unstored_age_ = 0;   // scaled time burning since then [Units: s]
  float rpm_ = 0;
  int gear_ = 1;
  float steer_angle_ = 0;
  float start_countdown_ = 0;  // > 0: the engine starts when it runs out
  bool engine_running_ = true;
};

/// Follow camera for a vehicle: behind and above it, turned by `orbitX` around it, pulled in
/// where a wall stands between the vehicle and the camera. `distance`, `height` and
/// `lookHeight` frame a vehicle of `referenceLength`; a longer one (its solid box colliders'
/// length) is framed in proportion, so a bus or a tractor-trailer leaves the road ahead in view.
/// The latest awake one is `instance`.
class CarCamera : public Component {
 public:
  static CarCamera* instance;

  Handle<CarController> target;
  float distance = 7;            ///< [Units: m] [Limit: > 0]
  float height = 2.6f;           ///< above the vehicle's origin [Units: m]
  float lookHeight = 1.3f;       ///< the point looked at, above the origin [Units: m]
  float followSmoothing = 10;    ///< position catch-up rate [Units: 1/s]
  float headingSmoothing = 6;    ///< how fast the camera swings behind [Units: 1/s]
  float orbitX = 0;              ///< horizontal angle around the vehicle [Units: degrees]
  float orbitDragSpeed = 0.3f;   ///< mouse drag [Units: degrees per pixel]
  float wallMargin = 0.3f;       ///< kept from a wall in the way [Units: m]
  float referenceLength = 5.5f;  ///< [Units: m] [Limit: > 0]

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  /// Puts the camera at its resting place behind the target at once.
  void Snap();

 private:
  void DragOrbit();
  Vec3 Pivot(const Transform& car) const;
  Vec3 Desired(const Transform& car, float heading) const;
  Vec3 PullIn(Vec3 pivot, Vec3 wanted) const;

  float heading_ = 0;                 // degrees, smoothed yaw of the vehicle
  Handle<CarController> placed_for_;  // the target the camera was last snapped to
  float scale_ = 1;                   // the target's framing over the reference vehicle's
  bool dragging_ = false;
  Vec2 last_pointer_{0, 0};
};

/// The driving controls: the player's only way to the car. While on, they read W/S/A/D or the
/// arrows, Space, the gamepad (left stick steers, triggers throttle and brake) and the on-screen
/// scheme, the stronger on each axis winning, and hand that to the car each frame; switched off
/// (walking, flying) they release the car's input. The on-screen wheel turns with the front
/// wheels and the pedals light up while pressed, whichever device presses them.
/// The scheme is read and stored through the world's VehicleHooks: 0 arrow buttons, 1 steering
/// wheel, 2 tilt, 3 joystick. `panels[scheme]` is shown, the others hidden. The pedal buttons
/// serve every scheme. Tilt steers with the input's sideways gravity.
class DrivingControls : public Component {
 public:
  /// The car driven; when empty, the active, enabled one on an object tagged "Player".
  Handle<CarController> car;
  std::vector<Handle<GameObject>> panels;
  Handle<Button> gasButton;
  Handle<Button> brakeButton;
  Handle<Button> handbrakeButton;
  Handle<Button> leftButton;
  Handle<Button> rightButton;
  Handle<RectTransform> steeringWheel;  ///< dragged round its centre
  Handle<RectTransform> joystick;       ///< its area; x steers, y throttles or brakes
  float wheelLockAngle = 180;           ///< wheel turn for full steer [Units: degrees]
  float tiltSensitivity = 2.5f;         ///< steer per g of sideways tilt

  int scheme() const { return scheme_; }
  /// Switches to `scheme` (0..3) and stores it; other values are refused with an error line.
  void SetScheme(int scheme);
  /// The input the controls give this frame: devices and on-screen controls merged.
  DriveInput Read() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  DriveInput ReadScreen() const;
  void ShowPanel();
  void ShowInput(const DriveInput& in, const CarController* car) const;
  CarController* Car();
  float WheelSteer() const;
  Vec2 JoystickOffset() const;

  int scheme_ = 1;
  Handle<CarController> found_;  // the player's car found while `car` is empty
};

}  // namespace ark
