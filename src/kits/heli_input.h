#pragma once
// Flight input from the keyboard and a gamepad, and the summing of input sources.

#include "platform/helicopter.h"
#include "platform/input.h"

namespace ark::heli {

FlightInput ReadDevices(const Input& input);
/// Axis by axis sum, clamped to -1..1.
FlightInput Combine(const FlightInput& a, const FlightInput& b);

}  // namespace ark::heli
