/*
 * Tests which physics layers collide and what rays hit. The layer tests separate two layers in the
 * project-wide table and step the world, or load tables from text and files and check that a
 * broken one changes nothing. The ray tests place volumes and query them, often with no step in
 * between, so a query must itself take in pending changes. Default boxes are one unit wide, which
 * gives the expected numbers: a box centred at z = 3 is met at 2.5. The last test checks the
 * built-in meshes as plain data.
 */
#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace hole::test {
namespace {

using LayerMatrix = PhysicsTest;
using RaycastQueries = PhysicsTest;

TEST_F(LayerMatrix, BodyOnASeparatedLayerFallsThroughTheGround) {
    // The ground and the solid box stay on layer 0 and the ghost goes to layer 9, so this one pair
    // decides which of them falls through.
    PhysicsLayers::Project().IgnoreLayerCollision(0, 9);
    Ground();
    SceneObject* ghost = Object("ghost", {0.0f, 2.0f, 0.0f});
    ghost->SetLayer(9);
    AddBox(ghost);
    AddBody(ghost);
    SceneObject* solid = Object("solid", {3.0f, 2.0f, 0.0f});
    AddBox(solid);
    AddBody(solid);
    Step(100);
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    // The control: a unit box resting on the ground at height 0 has its centre at 0.5, which shows
    // that the ground is there and stops bodies whose layer still collides.
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
}

TEST_F(LayerMatrix, AChangedLayerTakesEffectFromTheNextStep) {
    PhysicsLayers::Project().IgnoreLayerCollision(0, 9);
    Ground();
    SceneObject* box = Object("box", {0.0f, 1.0f, 0.0f});
    AddBox(box);
    AddBody(box);
    Step(60);
    // Stops the test if the box has not settled, since a later fall would then prove nothing about
    // letting go of a resting contact.
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    box->SetLayer(9);  // even a resting contact lets go
    // A settled body may have gone to sleep, and a sleeping body is not moved by the simulation,
    // so without this it could hang in place with nothing under it.
    box->GetComponent<Rigidbody>()->WakeUp();
    Step(30);
    EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST(PhysicsLayersFile, LoadsNamesAndIgnoredPairs) {
    PhysicsLayers layers;
    std::string error;
    // Pairs may be given by name or by number: 3 and 4 have no name in this text and can still be
    // separated.
    ASSERT_TRUE(layers.LoadText(R"({"layers": {"0": "Default", "2": "Ignore Raycast", "12": "Holable"},
                                    "ignoreCollisions": [["Default", "Holable"], [3, 4]]})",
                                "test.json", error))
        << error;
    EXPECT_EQ(layers.NameToLayer("Holable"), 12);
    EXPECT_EQ(layers.LayerToName(12), "Holable");
    // The table is symmetric. The pairs are asked in both orders, and [3, 4] from the text is
    // asked as 4 and 3.
    EXPECT_FALSE(layers.Collides(0, 12));
    EXPECT_FALSE(layers.Collides(12, 0));
    EXPECT_FALSE(layers.Collides(4, 3));
    // Separating layer 12 from layer 0 leaves it colliding with itself.
    EXPECT_TRUE(layers.Collides(12, 12));
    EXPECT_TRUE(layers.Collides(0, 3));
    // The unknown name adds no bit and does not spoil the rest: the mask is 1 + 4096 = 4097.
    EXPECT_EQ(layers.GetMask({"Default", "Holable", "Nope"}), (1u << 0) | (1u << 12));
}

TEST(PhysicsLayersFile, BrokenFilesChangeNothingAndSayWhy) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Layers are bits of a 32-bit mask, numbered 0 to 31, so 32 is the first number out of range.
    const Case cases[] = {
        {"{", "not a JSON object"},
        {R"({"layers": {"32": "Far"}})", "\"32\""},
        {R"({"layers": {"x": "Far"}})", "\"x\""},
        {R"({"layers": {"3": 7}})", "layer 3"},
        {R"({"ignoreCollisions": [["Default", "Missing"]]})", "unknown layer"},
        {R"({"ignoreCollisions": [[1]]})", "not a pair"},
        {R"({"ignoreCollisions": {"a": 1}})", "array"},
    };
    for (const Case& c : cases) {
        PhysicsLayers layers;
        // A pair set beforehand serves as a marker: a load that cleared or half filled the table
        // before finding the error would lose it or change the names checked below. A load must
        // therefore finish checking before it changes the table.
        layers.IgnoreLayerCollision(5, 6);
        std::string error;
        EXPECT_FALSE(layers.LoadText(c.text, "bad.json", error)) << c.text;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_FALSE(layers.Collides(5, 6)) << c.text;  // left as it was
        EXPECT_EQ(layers.LayerToName(0), "Default");
    }
    PhysicsLayers layers;
    std::string error;
    EXPECT_FALSE(layers.LoadFile("/nonexistent/physics_layers.json", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(PhysicsLayersFile, TheProjectFileLoads) {
    PhysicsLayers layers;
    std::string error;
    EXPECT_TRUE(layers.LoadFile(hole::test::SourceDir() / "assets/physics_layers.json", error)) << error;
    // The ray tests below put a plate on layer 2 and expect default queries to pass through it, so
    // the project file has to keep this name on that number.
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
}

TEST_F(RaycastQueries, ClosestHitWithLayerMaskAndTriggers) {
    // Four boxes stand in a row along z. Their front faces are at 0.95 (ignored), 1.4 (zone, a
    // trigger), 2.5 (near) and 5.5 (far), so the distance of a hit tells which box was met.
    SceneObject* near = Object("near", {0.0f, 0.0f, 3.0f});
    near->SetLayer(5);
    AddBox(near);
    SceneObject* far = Object("far", {0.0f, 0.0f, 6.0f});
    AddBox(far);
    SceneObject* zone = Object("zone", {0.0f, 0.0f, 1.5f});
    AddBox(zone, {1.0f, 1.0f, 0.2f}, true);
    SceneObject* ignored = Object("ignored", {0.0f, 0.0f, 1.0f});
    ignored->SetLayer(2);
    AddBox(ignored, {1.0f, 1.0f, 0.1f});

    // The direction has length 2, yet distances are expected in world units: the zone is hit at
    // 1.4, not at 0.7. The query has to normalise the direction.
    const Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};
    // Defaults: every layer but "Ignore Raycast", triggers included.
    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), zone);
    EXPECT_NEAR(hit->distance, 1.4f, 1e-4f);
    hit = Physics::Raycast(ray, PhysicsWorld::kInfinity, PhysicsWorld::kDefaultRaycastLayers,
                           QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), near);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-4f);
    // The normal points back against the ray, out of the face that was hit.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    // A mask without layer 5 skips the near box.
    hit = Physics::Raycast(ray.origin, ray.direction, 100.0f, Physics::kDefaultRaycastLayers & ~(1u << 5),
                           QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), far);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-4f);
    // Only layer 2 finds the ignored plate; a short ray finds nothing.
    hit = Physics::Raycast(ray.origin, ray.direction, 100.0f, 1u << 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), ignored);
    // The nearest face is at 0.95, beyond this ray's length of 0.5.
    EXPECT_FALSE(Physics::Raycast(ray.origin, ray.direction, 0.5f));
    // A zero direction cannot be normalised; it must count as a miss and not give a hit with
    // broken numbers.
    EXPECT_FALSE(Physics::Raycast(ray.origin, Vector3::Zero()));
    const std::vector<RaycastHit> all = Physics::RaycastAll(ray, 100.0f, PhysicsWorld::kAllLayers);
    ASSERT_EQ(all.size(), 4u);
    // The nearest hit comes first and the farthest last. With the mask open to layer 2 the plate
    // counts as well, which makes four.
    EXPECT_EQ(&all[0].collider->gameObject(), ignored);
    EXPECT_EQ(&all[3].collider->gameObject(), far);
}

TEST_F(RaycastQueries, SeesVolumesMadeOrMovedThisFrameAndNamesCompoundParts) {
    SceneObject* body = Object("body", {0.0f, 0.0f, 0.0f});
    Rigidbody* rigidbody = AddBody(body, true);
    // The boxes sit on children while the body sits on the parent. A hit must name the child that
    // was struck as the collider and the parent's body as the rigidbody.
    SceneObject* part = Object("part", {2.0f, 0.0f, 0.0f}, body);
    AddBox(part);
    AddBox(Object("other", {-2.0f, 0.0f, 0.0f}, body));
    // Nothing has been stepped since these volumes were made, so the query has to bring them into
    // the world first.
    auto hit = Physics::Raycast({2.0f, 5.0f, 0.0f}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), part);
    EXPECT_EQ(hit->rigidbody, rigidbody);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
    // Moving the parent must carry its parts along at once: the old place is empty and the new one
    // is hit, again with no step between.
    body->transform().SetPosition({0.0f, 0.0f, 10.0f});
    EXPECT_FALSE(Physics::Raycast({2.0f, 5.0f, 0.0f}, Vector3::Down()));
    EXPECT_TRUE(Physics::Raycast({2.0f, 5.0f, 10.0f}, Vector3::Down()));
}

TEST_F(RaycastQueries, WorldScaleAndCenterShapeTheVolumes) {
    SceneObject* parent = Object("parent", Vector3::Zero());
    parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject* ball = Object("ball", Vector3::Zero(), parent);
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({0.0f, 1.0f, 0.0f});
    auto hit = Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-3f);  // centre at 2, radius 1
    parent->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    hit = Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::Down());
    ASSERT_TRUE(hit);
    // Without the scale the centre is at 1 and the radius is 0.5, so the top is at 1.5. Only the
    // parent was changed, so the child's volume must follow a scale it inherits.
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
}

// Volumes of equal dimensions share one Bullet shape: a change to one of them (its size, its scale,
// the volume going away) must leave the others as they are, and a volume made later of either size
// must get that size.
TEST_F(RaycastQueries, VolumesOfOneSizeKeepTheirSizeWhenAnotherChanges) {
    // The top of the volume standing at x, seen from above.
    const auto top = [](float x) -> float {
        // A miss gives -100, far below any surface here, so it fails the height checks and can
        // also be expected outright for a volume that is gone.
        auto hit = Physics::Raycast({x, 10.0f, 0.0f}, Vector3::Down());
        return hit ? hit->point.y : -100.0f;
    };
    // The volumes stand 3 apart along x, so a ray falling at one x meets only its own volume, even
    // after a ball grows to radius 1.
    BoxCollider* grown = AddBox(Object("grown", {0.0f, 0.0f, 0.0f}));
    SceneObject* scaled = Object("scaled", {3.0f, 0.0f, 0.0f});
    AddBox(scaled);
    AddBox(Object("kept", {6.0f, 0.0f, 0.0f}));
    SceneObject* moving = Object("moving", {9.0f, 0.0f, 0.0f});
    // This box belongs to a body, so sharing is also tried between a body's volume and those
    // without one.
    AddBody(moving, true);
    AddBox(moving);
    SceneObject* ball = Object("ball", {12.0f, 0.0f, 0.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    SceneObject* otherBall = Object("otherBall", {15.0f, 0.0f, 0.0f});
    otherBall->AddComponent<SphereCollider>()->SetRadius(0.5f);
    for (float x : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 15.0f}) EXPECT_NEAR(top(x), 0.5f, 1e-4f) << x;

    // Three ways to change a shared size. Height 3 puts the top at 1.5, a y scale of 2 puts it at
    // 1, and radius 1 puts it at 1; the volumes at 6, 9 and 15 must stay at 0.5.
    grown->SetSize({1.0f, 3.0f, 1.0f});
    scaled->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    ball->GetComponent<SphereCollider>()->SetRadius(1.0f);
    struct Case {
        float x, top;
    };
    const Case cases[] = {{0.0f, 1.5f}, {3.0f, 1.0f},  {6.0f, 0.5f},
                          {9.0f, 0.5f}, {12.0f, 1.0f}, {15.0f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(top(c.x), c.top, 1e-4f) << c.x;

    // Made after the change, of the old size and of the new one; and once every volume of a size
    // is gone, a new one of that size.
    AddBox(Object("late", {18.0f, 0.0f, 0.0f}));
    // If growing had altered the shared shape in place, the unit box made just before this would
    // come out with its top at 1.5 instead of 0.5.
    AddBox(Object("lateTall", {21.0f, 0.0f, 0.0f}), {1.0f, 3.0f, 1.0f});
    EXPECT_NEAR(top(18.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(top(21.0f), 1.5f, 1e-4f);
    // The first ball has grown to radius 1, so this is the last volume of radius 0.5. Once it is
    // gone, the new ball below must get a valid shape of that size and not one already released.
    engine.DestroyImmediate(otherBall);
    engine.DestroyImmediate(ball);
    Step();
    SceneObject* newBall = Object("newBall", {24.0f, 0.0f, 0.0f});
    newBall->AddComponent<SphereCollider>()->SetRadius(0.5f);
    EXPECT_NEAR(top(24.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(top(12.0f), -100.0f, 1e-4f);
}

TEST_F(RaycastQueries, MeshVolumesFromPrimitivesAndCode) {
    SceneObject* hull = Object("hull", {0.0f, 0.0f, 0.0f});
    auto* convex = hull->AddComponent<MeshCollider>();
    convex->SetMesh(std::string("cylinder"));
    convex->SetConvex(true);
    SceneObject* floor = Object("floor", {10.0f, 0.0f, 0.0f});
    auto* triangles = floor->AddComponent<MeshCollider>();
    // One flat triangle around the object's own origin. The order 0, 2, 1 makes the cross product
    // of its edges point up, towards the falling ray.
    triangles->SetMesh(
        CollisionMesh{{{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}}, {0, 2, 1}});
    auto hit = Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);  // the cylinder's top
    hit = Physics::Raycast({10.0f, 5.0f, 0.0f}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, triangles);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    // A broken mesh gives an error and no volume.
    SceneObject* broken = Object("broken", {20.0f, 0.0f, 0.0f});
    auto* bad = broken->AddComponent<MeshCollider>();
    // One vertex with indices up to 2 reaches past the vertex list, so the mesh must be refused
    // before a shape is built from it.
    bad->SetMesh(CollisionMesh{{{0.0f, 0.0f, 0.0f}}, {0, 1, 2}});
    EXPECT_FALSE(Physics::Raycast({20.0f, 5.0f, 0.0f}, Vector3::Down()));
    // An unknown name and then an empty mesh; only the state after both is checked.
    bad->SetMesh(std::string("teapot"));
    bad->SetMesh(CollisionMesh{});
    EXPECT_FALSE(Physics::Raycast({20.0f, 5.0f, 0.0f}, Vector3::Down()));
    // A refused mesh must not leave the component stuck: a good one given later brings the volume
    // into being.
    bad->SetMesh(std::string("cube"));
    EXPECT_TRUE(Physics::Raycast({20.0f, 5.0f, 0.0f}, Vector3::Down()));
}

TEST(CollisionMeshPrimitives, EveryBuiltInNameGivesWholeTriangles) {
    for (const char* name : {"cube", "sphere", "cylinder", "capsule", "plane", "quad"}) {
        CollisionMesh mesh;
        ASSERT_TRUE(CollisionMesh::Primitive(name, mesh)) << name;
        EXPECT_FALSE(mesh.indices.empty()) << name;
        // Validate reports a problem as text, and empty text means it found none.
        EXPECT_EQ(mesh.Validate(), "") << name;
    }
    CollisionMesh mesh;
    // Names are matched with case, and an unknown one leaves the mesh empty.
    EXPECT_FALSE(CollisionMesh::Primitive("Cube", mesh));
    EXPECT_TRUE(mesh.empty());
}

}  // namespace
}  // namespace hole::test
