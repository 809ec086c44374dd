// The fuel tank of CarController: read when created, burnt with the engine's rpm, stored and
// reported at every change through the world's VehicleHooks.

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/vehicle.h"

namespace ark {
namespace {

// A tank of negative size holds nothing (and keeps the clamps well-formed).
float Capacity(float field) {
  return std::max(field, 0.0f);
}

}  // namespace

void CarController::LoadFuel() {
  const VehicleHooks& hooks = VehicleHooks::Of(world());
  const float stored = hooks.loadFuel ? hooks.loadFuel() : Capacity(fuelCapacity);
  if (std::isfinite(stored)) {
    fuel_ = std::clamp(stored, 0.0f, Capacity(fuelCapacity));
  } else {
    LogError("the stored fuel is not a number; starting with a full tank");
    fuel_ = Capacity(fuelCapacity);
  }
  engine_running_ = fuel_ > 0;
}

void CarController::ConsumeFuel(float dt) {
  if (!consumeFuel) return;
  if (onFuelStep) onFuelStep(rpm_);
  const float next =
      std::clamp(fuel_ - rpm_ / 10000.0f * fuelConsumptionRate * dt, 0.0f, Capacity(fuelCapacity));
  if (next == fuel_) return;
  fuel_ = next;
  ReportFuel();
  StoreFuel();
  if (fuel_ > 0 || !engine_running_) return;
  engine_running_ = false;
  start_countdown_ = 0;
  rpm_ = 0;
  if (const auto& outOfFuel = VehicleHooks::Of(world()).outOfFuel) outOfFuel(*this);
}

void CarController::ReportFuel() const {
  if (const auto& fuelChanged = VehicleHooks::Of(world()).fuelChanged)
    fuelChanged(fuelCapacity > 0 ? fuel_ / fuelCapacity : 0.0f);
}

void CarController::StoreFuel() const {
  if (const auto& storeFuel = VehicleHooks::Of(world()).storeFuel) storeFuel(fuel_);
}

void CarController::FillFullTank() {
  fuel_ = Capacity(fuelCapacity);
  ReportFuel();
  StoreFuel();
  // The engine cranks for a moment before it drives again.
  engine_running_ = false;
  rpm_ = 0;
  start_countdown_ = engineStartDelay;
  if (start_countdown_ <= 0) engine_running_ = fuel_ > 0;
}

}  // namespace ark
