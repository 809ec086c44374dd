/*
 * Turns throttle, steering and brake inputs into steer, drive and brake values per wheel on a
 * VehicleRig. Each FixedUpdate takes the latest SetInput values, reduces the pedals to one signed
 * number, picks gear and rpm, burns fuel and only then writes the rig, so a tank that runs dry
 * cuts the drive in the same step. Awake has to run first, since it creates the rig and loads the
 * fuel. The fuel and sound methods share rpm_ and engine_running_ with the drive code.
 */
#include <algorithm>
#include <cmath>

#include "kits/vehicle_rig.h"
#include "kits/vehicle_system.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/vehicle.h"

namespace ark {
namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kCreepKmh = 2;  // below this a brake pedal becomes reverse
constexpr float kPi = 3.14159265f;
constexpr float kMinWheelRadius = 0.05f;  // guards the rpm and force arithmetic [m]

float MoveTowards(float value, float target, float step) {
  // The min and max stop the value at the target: from 1 towards 1.2 with a step of 0.5 it ends at
  // 1.2.
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::Awake() {
  rig_ = std::make_shared<VehicleRig>(*this);
  VehicleSystem::Of(world()).Add(rig_);
  LoadFuel();
  FindSounds();
}

void CarController::Start() {
  // Awake has loaded the tank by now, so this first report carries the real level.
  ReportFuel();
}

void CarController::OnEnable() {
  // Inputs left from before a disable are dropped, so a vehicle taken over again does not set off
  // on an old throttle.
  code_input_ = {};
}

void CarController::OnDisable() {
  StoreUnstoredFuel();
  // Parked or handed over: no drive, the wheels coast against a light brake.
  applied_ = {};
  rpm_ = 0;
  steer_angle_ = 0;
  // The rig is null until Awake has run, and there are then no wheel values to set.
  if (!rig_) return;
  rig_->steer = 0;
  for (int i = 0; i < kWheelCount; ++i) {
    rig_->drive[i] = 0;
    rig_->brake[i] = coastBrakeForce / kWheelCount;
  }
  UpdateSound();
}

void CarController::SetInput(float throttle, float steer, float brake, bool handbrake) {
  // Clamp would let NaN through, so anything not finite becomes 0; infinity therefore means a
  // released pedal, not a full one.
  const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  code_input_.throttle = unit(throttle);
  code_input_.steer = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
  code_input_.brake = unit(brake);
  code_input_.handbrake = handbrake;
}

float CarController::speedKmh() const {
  const auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body) return 0;
  // The projection on the forward axis gives a signed speed: 10 m/s ahead reads 36, reversing
  // reads negative, and a purely sideways slide reads 0.
  return glm::dot(body->velocity(), transform().forward()) * kMsToKmh;
}

void CarController::FixedUpdate() {
  const float dt = time().fixedDeltaTime();
  // FillFullTank starts this countdown. The fuel is tested again when it ends, so the engine stays
  // off if the tank is empty by then.
  if (start_countdown_ > 0) {
    start_countdown_ -= dt;
    if (start_countdown_ <= 0) engine_running_ = fuel_ > 0;
  }
  applied_ = code_input_;
  const float forward_speed = speedKmh() / kMsToKmh;
  const float pedal = Pedal(applied_, forward_speed * kMsToKmh);
  UpdateEngine(forward_speed, pedal < 0);
  ConsumeFuel(dt);
  ApplyDrive(applied_, pedal, forward_speed, dt);
}

float CarController::Pedal(const DriveInput& in, float kmh) const {
  // Throttle drives forward unless the vehicle still rolls backwards; the brake pedal brakes
  // while rolling forwards and reverses once (nearly) stopped.
  if (in.throttle > 0 && kmh > -kCreepKmh) return in.throttle;
  // Reverse needs a released throttle. With both pedals down while rolling forwards the throttle
  // gives the drive, and ApplyDrive brakes against it from 2 km/h up.
  if (in.brake > 0 && in.throttle == 0 && kmh < kCreepKmh) return -in.brake;
  return 0;
}

float CarController::GearRatio() const {
  if (gear_ < 0) return reverseRatio;
  if (gearRatios.empty()) return 1;
  // Gears count from 1 and the list from 0. The clamp keeps the index valid if the list has become
  // shorter than the current gear.
  return gearRatios[std::clamp(gear_, 1, static_cast<int>(gearRatios.size())) - 1];
}

void CarController::UpdateEngine(float forward_speed, bool reversing) {
  if (reversing)
    gear_ = -1;
  else if (gear_ < 0)
    gear_ = 1;
  // Wheel turns per minute from road speed: 10 m/s on a radius of 0.35 gives about 273, which a
  // gear of 3 and a final drive of 4 raise to about 3274 at the engine.
  const float wheel_rpm =
      std::abs(forward_speed) / (2 * kPi * std::max(wheelRadius, kMinWheelRadius)) * 60;
  // Reads gear_ at each call, so the same expression gives the rpm before and after a shift.
  const auto engine_rpm = [&] {
    return std::min(std::max(wheel_rpm * GearRatio() * finalDrive, idleRpm), maxRpm);
  };
  rpm_ = engine_rpm();
  const int top = static_cast<int>(gearRatios.size());
  // At most one gear changes per physics step. With an empty ratio list top is 0 and no upshift
  // happens.
  if (gear_ > 0 && rpm_ > shiftUpRpm && gear_ < top)
    ++gear_;
  else if (gear_ > 1 && rpm_ < shiftDownRpm)
    --gear_;
  // Computed again because the shift changed the ratio. Gears follow the road speed even with the
  // engine off; only the rpm then reads 0.
  rpm_ = engine_running_ ? engine_rpm() : 0;
}

float CarController::DriveForce(float pedal, float forward_speed) const {
  // UpdateEngine caps rpm_ at maxRpm, so reaching the cap cuts the drive until the speed drops or
  // a higher gear is in.
  if (!engine_running_ || pedal == 0 || rpm_ >= maxRpm) return 0;
  const float kmh = forward_speed * kMsToKmh;
  if (pedal > 0 && kmh >= maxSpeedKmh) return 0;
  if (pedal < 0 && -kmh >= maxReverseKmh) return 0;
  const float load = rpm_ / std::max(maxRpm, 1.0f);
  // Torque fades with the square of the rpm: 92.5 percent is left at half of maxRpm, and close to
  // 70 percent just below it.
  const float torque = engineTorque * (1 - 0.3f * load * load);
  return pedal * torque * GearRatio() * finalDrive / std::max(wheelRadius, kMinWheelRadius);
}

void CarController::ApplyDrive(const DriveInput& in, float pedal, float forward_speed, float dt) {
  const float kmh = forward_speed * kMsToKmh;
  const float blend = std::clamp(std::abs(kmh) / std::max(highSpeedKmh, 1.0f), 0.0f, 1.0f);
  // The steering limit moves linearly with speed: with 35 degrees at rest and 10 at highSpeedKmh,
  // half that speed allows 22.5.
  const float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * blend;
  // The angle moves by at most steerSpeed degrees per second, so a jump in the input does not jerk
  // the wheels.
  steer_angle_ = MoveTowards(steer_angle_, in.steer * lock, steerSpeed * dt);
  rig_->steer = steer_angle_ * kPi / 180;

  const float force = in.handbrake ? 0 : DriveForce(pedal, forward_speed);
  float braking = 0;
  if (in.throttle > 0 && pedal == 0) braking = in.throttle;  // rolling backwards
  // While reversing, pedal is negative and the brake input means drive, so it must not brake too.
  // Of two braking causes the stronger counts, not the sum.
  if (in.brake > 0 && pedal >= 0 && kmh >= kCreepKmh) braking = std::max(braking, in.brake);
  // The light coast brake applies only when nothing drives and no pedal brakes.
  const float per_wheel_brake = braking > 0  ? braking * brakeForce / kWheelCount
                                : force == 0 ? coastBrakeForce / kWheelCount
                                             : 0;
  for (int i = 0; i < kWheelCount; ++i) {
    const bool rear = i >= 2;
    // The rear pair, indices 2 and 3, carries all the drive, and the halves add up to the full
    // force.
    rig_->drive[i] = rear ? force / 2 : 0;
    rig_->brake[i] = per_wheel_brake + (rear && in.handbrake ? handbrakeForce / 2 : 0);
  }
}

ARK_REGISTER_COMPONENT(CarController, {
  t.Field("wheelTrack", &CarController::wheelTrack);
  t.Field("frontAxle", &CarController::frontAxle);
  t.Field("rearAxle", &CarController::rearAxle);
  t.Field("wheelMountHeight", &CarController::wheelMountHeight);
  t.Field("wheelRadius", &CarController::wheelRadius);
  t.Field("suspensionRestLength", &CarController::suspensionRestLength);
  t.Field("suspensionStiffness", &CarController::suspensionStiffness);
  t.Field("suspensionDamping", &CarController::suspensionDamping);
  t.Field("suspensionRelaxation", &CarController::suspensionRelaxation);
  t.Field("wheelGrip", &CarController::wheelGrip);
  t.Field("rollInfluence", &CarController::rollInfluence);
  t.Field("antiRoll", &CarController::antiRoll);
  t.Field("downforce", &CarController::downforce);
  t.Field("wheelMeshes", &CarController::wheelMeshes);
  t.Field("engineTorque", &CarController::engineTorque);
  t.Field("idleRpm", &CarController::idleRpm);
  t.Field("maxRpm", &CarController::maxRpm);
  t.Field("shiftUpRpm", &CarController::shiftUpRpm);
  t.Field("shiftDownRpm", &CarController::shiftDownRpm);
  t.Field("gearRatios", &CarController::gearRatios);
  t.Field("reverseRatio", &CarController::reverseRatio);
  t.Field("finalDrive", &CarController::finalDrive);
  t.Field("maxSpeedKmh", &CarController::maxSpeedKmh);
  t.Field("maxReverseKmh", &CarController::maxReverseKmh);
  t.Field("brakeForce", &CarController::brakeForce);
  t.Field("handbrakeForce", &CarController::handbrakeForce);
  t.Field("coastBrakeForce", &CarController::coastBrakeForce);
  t.Field("maxSteerAngle", &CarController::maxSteerAngle);
  t.Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
  t.Field("highSpeedKmh", &CarController::highSpeedKmh);
  t.Field("steerSpeed", &CarController::steerSpeed);
  t.Field("consumeFuel", &CarController::consumeFuel);
  t.Field("fuelCapacity", &CarController::fuelCapacity);
  t.Field("fuelConsumptionRate", &CarController::fuelConsumptionRate);
  t.Field("engineStartDelay", &CarController::engineStartDelay);
  t.Op("FillFullTank", &CarController::FillFullTank);
})

}  // namespace ark
