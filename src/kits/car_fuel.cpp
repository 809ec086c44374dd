// The fuel tank of CarController: read when created, burnt with the engine's rpm, reported at
// every change and stored at every meaningful one through the world's VehicleHooks.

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

// A store is a write to disk; a change of the tank is stored once it reaches this fraction of
// the capacity, or once it is this old, so a crash loses at most that much burning.
constexpr float kStoreStep = 0.01f;
constexpr float kStoreAge = 2;  // [Units: s] of scaled time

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
  stored_fuel_ = fuel_;
  engine_running_ = fuel_ > 0;
}

void CarController::ConsumeFuel(float dt) {
  if (!consumeFuel) return;
  if (onFuelStep) onFuelStep(rpm_);
  const float next =
      std::clamp(fuel_ - rpm_ / 10000.0f * fuelConsumptionRate * dt, 0.0f, Capacity(fuelCapacity));
  if (next == fuel_) return;
  fuel_ = next;
  unstored_age_ += dt;
  ReportFuel();
  if (fuel_ == 0 || unstored_age_ >= kStoreAge ||
      std::abs(fuel_ - stored_fuel_) >= kStoreStep * Capacity(fuelCapacity))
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

void CarController::StoreFuel() {
  stored_fuel_ = fuel_;
  unstored_age_ = 0;
  if (const auto& storeFuel = VehicleHooks::Of(world()).storeFuel) storeFuel(fuel_);
}

void CarController::StoreUnstoredFuel() {
  if (fuel_ != stored_fuel_) StoreFuel();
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
