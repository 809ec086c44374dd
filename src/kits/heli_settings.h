#pragma once
// Checks of the helicopter controller's tuning fields.

#include "platform/helicopter.h"

namespace ark::heli {

inline constexpr float kMaxTiltLimit = 60;  // beyond this the heading is ill-defined [degrees]

/// Puts every tuning field outside its limits back to its default, with an error line naming
/// the object, the field and the value.
void SanitizeSettings(HelicopterController& controller);

}  // namespace ark::heli
