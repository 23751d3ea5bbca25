#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// The distance of a point from the axis (or centre) the round shape is built around.
using RadiusOf = std::function<float(Vector3)>;

struct RoundShape {
    const char* name;
    MeshRef mesh;
    RadiusOf radius;
};

std::vector<RoundShape> RoundShapes() {
    const RadiusOf fromCentre = [](Vector3 p) { return p.Magnitude(); };
    const RadiusOf fromAxis = [](Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); };
    return {{"Sphere", Mesh::Sphere(), fromCentre},
            {"Cylinder", Mesh::Cylinder(), fromAxis},
            {"Disc", Mesh::Disc(), fromAxis}};
}

// How far the mesh sinks below the true surface of radius 0.5: sampled over the triangles whose
// corners all lie on that surface and along the edges that join two corners on it (a disc's rim).
float DeepestSink(const Mesh& mesh, const RadiusOf& radius) {
    const auto onSurface = [&](Vector3 p) { return std::abs(radius(p) - 0.5f) < 1e-5f; };
    float deepest = 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 corners[3] = {mesh.vertices[mesh.indices[t]].position,
                                    mesh.vertices[mesh.indices[t + 1]].position,
                                    mesh.vertices[mesh.indices[t + 2]].position};
        const bool whole = onSurface(corners[0]) && onSurface(corners[1]) && onSurface(corners[2]);
        constexpr int kSteps = 24;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; i + j <= kSteps; ++j) {
                const float a = static_cast<float>(i) / kSteps, b = static_cast<float>(j) / kSteps;
                const float c = 1.0f - a - b;
                // Inside points count only on a triangle of the surface; edge points on an edge of it.
                const bool edgeOnSurface = (c < 1e-6f && onSurface(corners[0]) && onSurface(corners[1])) ||
                                           (a < 1e-6f && onSurface(corners[1]) && onSurface(corners[2])) ||
                                           (b < 1e-6f && onSurface(corners[0]) && onSurface(corners[2]));
                if (!whole && !edgeOnSurface) continue;
                const Vector3 p = corners[0] * a + corners[1] * b + corners[2] * c;
                deepest = std::max(deepest, 0.5f - radius(p));
            }
        }
    }
    return deepest;
}

// Each coarser version claims how far it strays from the true shape: the claim must hold, and be
// close (a claim far too large would keep small shapes coarse where they could be fine).
TEST(MeshDetailTest, EachCoarserVersionStraysFromTheShapeByItsStatedError) {
    for (const RoundShape& shape : RoundShapes()) {
        ASSERT_FALSE(shape.mesh->coarser.empty()) << shape.name;
        std::size_t triangles = shape.mesh->indices.size() / 3;
        float error = DeepestSink(*shape.mesh, shape.radius);
        for (const Mesh::Coarser& version : shape.mesh->coarser) {
            const float sink = DeepestSink(*version.mesh, shape.radius);
            EXPECT_LE(sink, version.error * 1.001f + 1e-6f) << shape.name;
            EXPECT_GE(sink, version.error * 0.9f) << shape.name;
            EXPECT_GT(version.error, error) << shape.name << ": not coarser than the version before";
            EXPECT_LT(version.mesh->indices.size() / 3, triangles) << shape.name;
            EXPECT_EQ(version.mesh->name, shape.mesh->name);
            EXPECT_TRUE(version.mesh->coarser.empty());
            triangles = version.mesh->indices.size() / 3;
            error = version.error;
        }
    }
}

// Every triangle drawn covers something: the sphere's poles bring none without area.
TEST(MeshDetailTest, NoVersionHasATriangleWithoutArea) {
    for (const RoundShape& shape : RoundShapes()) {
        std::vector<MeshRef> versions{shape.mesh};
        for (const Mesh::Coarser& version : shape.mesh->coarser) versions.push_back(version.mesh);
        for (const MeshRef& mesh : versions) {
            for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                const Vector3 a = mesh->vertices[mesh->indices[t]].position;
                const Vector3 b = mesh->vertices[mesh->indices[t + 1]].position;
                const Vector3 c = mesh->vertices[mesh->indices[t + 2]].position;
                ASSERT_GT(Vector3::Cross(b - a, c - a).Magnitude(), 1e-6f)
                    << shape.name << " with " << mesh->indices.size() / 3 << " triangles, triangle " << t / 3;
            }
        }
    }
}

TEST(MeshDetailTest, TheCoarsestVersionWithinHalfAPixelIsChosen) {
    const MeshRef& sphere = Mesh::Sphere();
    const std::vector<Mesh::Coarser>& versions = sphere->coarser;
    ASSERT_GE(versions.size(), 2u);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Mesh::ForPixelsPerUnit(sphere, kInfinity), sphere);
    EXPECT_EQ(Mesh::ForPixelsPerUnit(sphere, std::numeric_limits<float>::quiet_NaN()), sphere);
    EXPECT_EQ(Mesh::ForPixelsPerUnit(sphere, 0.0f), versions.back().mesh);
    for (std::size_t k = 0; k < versions.size(); ++k) {
        // Exactly at a version's limit it is still good enough; a little larger, the finer one is drawn.
        const float limit = Mesh::kMaxErrorPixels / versions[k].error;
        EXPECT_EQ(Mesh::ForPixelsPerUnit(sphere, limit), versions[k].mesh) << k;
        EXPECT_EQ(Mesh::ForPixelsPerUnit(sphere, limit * 1.01f), k == 0 ? sphere : versions[k - 1].mesh) << k;
    }
    // Shapes with flat faces have no versions.
    EXPECT_EQ(Mesh::ForPixelsPerUnit(Mesh::Cube(), 0.0f), Mesh::Cube());
}

class MeshDetailViewTest : public test::EngineFixture {
protected:
    MeshDetailViewTest() {
        Screen::SetSize(540, 960);
        renderer = engine->AddSystem(std::make_unique<NullRenderer>());
        SceneObject* object = engine->CreateObject("Camera");
        object->transform().SetPosition({0.0f, 0.0f, -20.0f});
        camera = object->AddComponent<Camera>();
    }
    // The pixels one world unit spans at a distance along the view axis, from the camera's own
    // projection of two points a small step apart.
    float ProjectedPixelsPerUnit(float distance) const {
        const Vector3 at = camera->transform().position() + camera->transform().forward() * distance;
        const float step = 0.01f;
        const Vector3 a = camera->WorldToScreenPoint(at);
        const Vector3 b = camera->WorldToScreenPoint(at + camera->transform().up() * step);
        return (b.y - a.y) / step;
    }
    NullRenderer* renderer;
    Camera* camera;
};

TEST_F(MeshDetailViewTest, PixelsPerUnitAreThoseOfTheSpheresNearestPoint) {
    RenderView view = camera->view();
    view.ComputeFrustum();
    const Vector3 eye = camera->transform().position();
    const Vector3 ahead = camera->transform().forward();
    for (float distance : {5.0f, 40.0f, 300.0f}) {
        for (float radius : {0.0f, 2.0f}) {
            EXPECT_NEAR(view.PixelsPerUnit(eye + ahead * distance, radius) /
                            ProjectedPixelsPerUnit(distance - radius),
                        1.0f, 1e-3f)
                << distance << " " << radius;
        }
    }
    // A sphere around the camera, or one behind it, may be any size on screen.
    EXPECT_TRUE(std::isinf(view.PixelsPerUnit(eye + ahead, 2.0f)));
    EXPECT_TRUE(std::isinf(view.PixelsPerUnit(eye - ahead * 5.0f, 0.5f)));
    // Without the view's pixel size, or before the view is worked out, nothing is known.
    RenderView unsized = camera->view();
    unsized.pixelHeight = 0.0f;
    unsized.ComputeFrustum();
    EXPECT_TRUE(std::isinf(unsized.PixelsPerUnit(eye + ahead * 40.0f, 0.0f)));
    EXPECT_TRUE(std::isinf(camera->view().PixelsPerUnit(eye + ahead * 40.0f, 0.0f)));
}

// A sphere renderer draws the version its size on screen calls for: the full mesh near the camera,
// coarser ones further away, and a finer one again when it is scaled up.
TEST_F(MeshDetailViewTest, ASphereFarFromTheCameraIsDrawnCoarser) {
    auto material = std::make_shared<Material>();
    SceneObject* object = engine->CreateObject("Ball");
    auto* ball = object->AddComponent<MeshRenderer>();
    ball->mesh = Mesh::Sphere();
    ball->SetSharedMaterial(material);
    const std::vector<Mesh::Coarser>& versions = Mesh::Sphere()->coarser;
    // The distance (camera to centre) at which a sphere of `scale` has its nearest point where one
    // unit of its mesh spans `pixels` pixels.
    const auto distanceFor = [&](float scale, float pixels) {
        return scale * ProjectedPixelsPerUnit(1.0f) / pixels + 0.5f * scale;
    };
    const float limit16 = Mesh::kMaxErrorPixels / versions[0].error;
    struct Case {
        float scale;
        float distance;
        MeshRef expected;
    } cases[] = {
        {1.0f, 5.0f, Mesh::Sphere()},
        {1.0f, 800.0f, versions.back().mesh},
        // A ball 100 pixels across keeps every step; one of 16 pixels (a level's ball seen from
        // the play camera) does with the 16-step version; one of 6 pixels with the 8-step one.
        {1.0f, distanceFor(1.0f, 100.0f), Mesh::Sphere()},
        {1.0f, distanceFor(1.0f, 16.0f), versions[0].mesh},
        {1.0f, distanceFor(1.0f, 6.0f), versions[2].mesh},
        // Just inside and just beyond the distance from which the first coarser version will do,
        // for a small sphere and a large one (whose near side is what counts).
        {1.0f, distanceFor(1.0f, limit16) * 0.99f, Mesh::Sphere()},
        {1.0f, distanceFor(1.0f, limit16) * 1.01f, versions[0].mesh},
        {10.0f, distanceFor(10.0f, limit16) * 0.995f, Mesh::Sphere()},
        {10.0f, distanceFor(10.0f, limit16) * 1.005f, versions[0].mesh},
    };
    for (const Case& c : cases) {
        object->transform().SetLocalScale(Vector3::One() * c.scale);
        object->transform().SetPosition(camera->transform().position() +
                                        camera->transform().forward() * c.distance);
        StepFrames(1);
        ASSERT_EQ(renderer->drawList().batches().size(), 1u) << c.scale << " at " << c.distance;
        EXPECT_EQ(renderer->drawList().batches()[0].mesh, c.expected)
            << c.scale << " at " << c.distance << ": drew "
            << renderer->drawList().batches()[0].mesh->indices.size() / 3 << " triangles";
    }
}

}  // namespace
