/*
 * Checks the rotation conventions other code depends on: the order in which Euler angles apply,
 * their recovery from a quaternion, and look rotations, plus the length below which a vector
 * normalises to zero. Results are compared within a tolerance, except where an exact identity or
 * zero is expected.
 */
#include <gtest/gtest.h>

#include "platform/core/Quaternion.h"

using hole::Quaternion;
using hole::Vector3;

namespace {

// Compares each component separately, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Roll 90 about z turns +x to +y; pitch 90 about x then turns +y to +z; yaw 90 about y turns +z to +x.
    const Quaternion q = Quaternion::Euler(90.0f, 90.0f, 90.0f);
    ExpectNear(q * Vector3::Right(), Vector3{1.0f, 0.0f, 0.0f});
    const Quaternion yawOnly = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    ExpectNear(yawOnly * Vector3::Forward(), Vector3::Right());
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles come back between 0 and 360, so 270, 300 and 350 are expected as they stand and not
    // as -90, -60 and -10.
    const Vector3 cases[] = {{10.0f, 20.0f, 30.0f}, {0.0f, 270.0f, 0.0f}, {45.0f, 0.0f, 300.0f}, {350.0f, 5.0f, 0.0f}};
    for (const Vector3 angles : cases) {
        ExpectNear(Quaternion::Euler(angles).EulerAngles(), angles, 2e-3f);
    }
}

TEST(Quaternion, LookRotationPointsForward) {
    const Vector3 direction = Vector3{1.0f, 0.0f, 1.0f}.Normalized();
    ExpectNear(Quaternion::LookRotation(direction) * Vector3::Forward(), direction);
    // A zero vector has no direction to face; the answer is exactly the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Vector3, NormalisingATinyVectorGivesZero) {
    // The cut-off lies between these two lengths: 1e-5 collapses to zero, 2e-5 is still scaled up
    // to a full unit vector.
    EXPECT_EQ((Vector3{1e-5f, 0.0f, 0.0f}).Normalized(), Vector3::Zero());
    ExpectNear((Vector3{2e-5f, 0.0f, 0.0f}).Normalized(), Vector3::Right());
}
