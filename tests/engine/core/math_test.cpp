/*
 * Checks conversions between Euler angles in degrees and quaternions, and rotations that face a
 * direction.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

namespace ark {
namespace {

TEST(EulerAngles, RoundTripThroughQuaternion) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 200, 5}, {10, 0, 300}};
  for (Vec3 e : cases) {
    const Vec3 back = QuatToEuler(EulerToQuat(e));
    const Quat a = EulerToQuat(e), b = EulerToQuat(back);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(EulerAngles, YawTurnsForwardTowardRight) {
  const Vec3 forward = EulerToQuat({0, 90, 0}) * kVecForward;
  EXPECT_NEAR(forward.x, 1, 1e-5f);
  EXPECT_NEAR(forward.z, 0, 1e-5f);
  // Angles come back in 0 to 360, not as -170.
  EXPECT_NEAR(QuatToEuler(EulerToQuat({0, 190, 0})).y, 190, 1e-3f);
}

TEST(LookRotation, FacesTheGivenDirection) {
  const Vec3 dir = glm::normalize(Vec3{1, 2, -3});
  const Vec3 forward = LookRotation(dir) * kVecForward;
  EXPECT_NEAR(glm::distance(forward, dir), 0, 1e-5f);
  const Vec3 up = LookRotation(dir) * kVecUp;
  EXPECT_GT(up.y, 0);
  // A zero vector has no direction, so the identity is returned.
  EXPECT_EQ(LookRotation({0, 0, 0}), kQuatIdentity);
}

}  // namespace
}  // namespace ark
