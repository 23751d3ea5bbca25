/*
 * Checks the camera's conversions between world and screen and the choice of the main camera. The
 * fixture fixes the screen size and places one tagged camera, pitched 60 degrees down from a
 * height of 10, so expected pixels can be worked out. Points are sent to the screen and back, and
 * the rays through their pixels are compared with them.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

class CameraTest : public test::EngineFixture {
protected:
    CameraTest() {
        Screen::SetSize(540, 960);
        SceneObject* object = engine->CreateObject("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({0.0f, 10.0f, -6.0f});
        object->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
        camera = object->AddComponent<Camera>();
    }
    Camera* camera;
};

TEST_F(CameraTest, ProjectsAndUnprojectsConsistently) {
    EXPECT_EQ(Camera::main(), camera);
    // A point straight ahead lands in the middle of the 540 × 960 screen, at (270, 480), and z
    // carries its distance along the view direction, here 7.
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 7.0f;
    const Vector3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-3f);

    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 3.0f}, {-3.0f, 1.0f, 8.0f}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
        // The ray through the point's pixel passes through the point.
        const Ray ray = camera->ScreenPointToRay(Vector2{screen.x, screen.y});
        const Vector3 toPoint = p - ray.origin;
        // The direction has length 1, so this dot product is the distance along the ray to the
        // spot nearest the point.
        const float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_NEAR(Vector3::Distance(ray.origin + ray.direction * along, p), 0.0f, 1e-3f);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, ScreenYRunsUpAndPointsBehindHaveNegativeDepth) {
    const Vector3 up = camera->WorldToScreenPoint(
        camera->transform().position() + camera->transform().forward() * 5.0f + camera->transform().up());
    EXPECT_GT(up.y, 480.0f);
    const Vector3 behind =
        camera->WorldToScreenPoint(camera->transform().position() - camera->transform().forward());
    EXPECT_LT(behind.z, 0.0f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestDepth) {
    SceneObject* other = engine->CreateObject("Other");
    auto* second = other->AddComponent<Camera>();
    second->depth = -5.0f;
    EXPECT_EQ(Camera::main(), camera);
    // Without the tag the depth decides, and -5 wins.
    camera->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), second);
    // A disabled camera is passed over, and so is one on an inactive object, which leaves null at
    // the end.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
