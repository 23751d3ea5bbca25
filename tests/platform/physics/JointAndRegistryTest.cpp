/*
 * Tests fixed joints in a stepped physics world and the registry entries that let physics
 * components be built from stored data. A joint holds its body to a connected body or, with none,
 * to the world; the tests build boxes with bodies, step and compare poses. The registry test
 * follows the loading path: find the type by name, create the component, read its fields from
 * JSON, then attach it to an object. A small load context that resolves no ids serves the field
 * readers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RegisterPhysicsTypes.h"

namespace hole::test {
namespace {

using FixedJoints = PhysicsTest;

TEST_F(FixedJoints, KeepTwoBodiesTogetherWhileTheyFall) {
    SceneObject* a = Object("a", {0.0f, 10.0f, 0.0f});
    AddBox(a);
    Rigidbody* bodyA = AddBody(a);
    // The default box is one unit wide, so centres 1.5 apart leave a gap of 0.5: the boxes do not
    // touch, and only the joint can carry the push from one to the other.
    SceneObject* b = Object("b", {1.5f, 10.0f, 0.0f});
    AddBox(b);
    Rigidbody* bodyB = AddBody(b);
    bodyB->SetMass(5.0f);
    auto* joint = a->AddComponent<FixedJoint>();
    joint->SetConnectedBody(bodyB);
    // A push on one side only: the pair must move and turn as one.
    bodyB->AddForce({0.0f, 0.0f, 4.0f}, ForceMode::Impulse);
    Step(40);
    EXPECT_TRUE(joint->IsHolding());
    // A drop of more than 2 from the start at 10 proves that the joint ties the bodies to each
    // other and not to the world, and that the checks below are made on a moving pair.
    EXPECT_LT(a->transform().position().y, 8.0f);
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), b->transform().position()), 1.5f, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(a->transform().rotation(), b->transform().rotation()), 0.0f, 1.0f);
    EXPECT_NEAR(bodyA->velocity().y, bodyB->velocity().y, 0.1f);
    // Without the joint they part.
    joint->SetEnabled(false);
    // This push points from a towards b, so the distance can grow from 1.5 past 2.5 only if the
    // disabled joint has let go.
    bodyB->AddForce({10.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_GT(Vector3::Distance(a->transform().position(), b->transform().position()), 2.5f);
}

TEST_F(FixedJoints, WithoutAConnectedBodyHoldsToTheWorld) {
    SceneObject* lamp = Object("lamp", {0.0f, 5.0f, 0.0f});
    AddBox(lamp);
    AddBody(lamp);
    auto* joint = lamp->AddComponent<FixedJoint>();
    SceneObject* other = Object("other", {3.0f, 5.0f, 0.0f});
    AddBox(other);
    Rigidbody* otherBody = AddBody(other);
    // The lamp hangs from its joint during these steps, while the other body, with no joint and
    // nothing under it, falls. The two are therefore at different heights when they are connected
    // below.
    Step(30);
    EXPECT_NEAR(lamp->transform().position().y, 5.0f, 0.02f);
    // Connected to a body that is then destroyed: back to the world.
    joint->SetConnectedBody(otherBody);
    // One step with the connection in place, so that the body is destroyed while the joint is
    // really in use.
    Step();
    Destroy(other);
    Step(30);
    // The tolerance is wider than the 0.02 above because the lamp spent a step tied to a body that
    // had been falling.
    EXPECT_NEAR(lamp->transform().position().y, 5.0f, 0.05f);
    EXPECT_TRUE(joint->IsHolding());
}

// Reads a component's fields as the scene loader does.
class NoIds : public LoadContext {
public:
    // Both id lookups give null, so this context suits only fields that hold plain values. The
    // test looks up connectedBody by name but does not read it.
    SceneObject* ObjectById(long long) const override { return nullptr; }
    Component* ComponentById(long long) const override { return nullptr; }
    const std::string& file() const override { return file_; }
    std::string Describe(const std::string& problem) const override { return problem; }

private:
    // A member, because file() returns a reference that must stay valid after the call.
    std::string file_ = "test.json";
};

// ASSERT_NE returns from this helper alone, which is why it must return void; after an unknown
// field the calling test still goes on, with only the fields read so far.
void ReadFields(const TypeInfo& info, Component& component, const nlohmann::json& fields) {
    NoIds ctx;
    // A json object is walked in key order, not in the order written: for the Rigidbody below,
    // collisionDetectionMode comes first and mass last. Reading one field must not depend on
    // another having been read.
    for (const auto& [name, value] : fields.items()) {
        const FieldInfo* field = info.FindField(name);
        ASSERT_NE(field, nullptr) << info.name << "." << name;
        field->read(&component, value, ctx);
    }
}

TEST(PhysicsRegistry, RegistersTheComponentsAndTheirStoredFields) {
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterPhysicsTypes(registry);
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"Rigidbody",
         {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "constraints",
          "collisionDetectionMode"}},
        {"BoxCollider", {"center", "size", "isTrigger"}},
        {"SphereCollider", {"center", "radius", "isTrigger"}},
        {"MeshCollider", {"convex", "isTrigger", "mesh"}},
        {"FixedJoint", {"connectedBody"}},
    };
    for (const auto& [type, fields] : expected) {
        const TypeInfo* info = registry.Find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_TRUE(info->create) << type;
        for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
    }

    Engine engine;
    SceneObject* object = engine.CreateObject("loaded");
    // The component is created and filled while it belongs to no object, and Attach then takes it
    // over. Field readers therefore cannot count on an owner being there.
    auto body = std::unique_ptr<Component>(registry.Find("Rigidbody")->create());
    ReadFields(*registry.Find("Rigidbody"), *body,
               {{"mass", 2.5}, {"isKinematic", true}, {"constraints", 14}, {"collisionDetectionMode", 1}});
    auto* rigidbody = static_cast<Rigidbody*>(object->Attach(std::move(body)));
    EXPECT_FLOAT_EQ(rigidbody->mass(), 2.5f);
    EXPECT_TRUE(rigidbody->isKinematic());
    // The stored 14 must come back as FreezePosition and the stored 1 as Continuous, so these enum
    // values are part of the data format; renumbering them would change what stored scenes mean.
    EXPECT_EQ(rigidbody->constraints(), RigidbodyConstraints::FreezePosition);
    EXPECT_EQ(rigidbody->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    auto mesh = std::unique_ptr<Component>(registry.Find("MeshCollider")->create());
    ReadFields(*registry.Find("MeshCollider"), *mesh,
               {{"mesh", "cylinder"}, {"convex", true}, {"isTrigger", true}});
    auto* meshCollider = static_cast<MeshCollider*>(object->Attach(std::move(mesh)));
    EXPECT_EQ(meshCollider->mesh(), "cylinder");
    EXPECT_TRUE(meshCollider->convex());
    EXPECT_TRUE(meshCollider->isTrigger());
    auto box = std::unique_ptr<Component>(registry.Find("BoxCollider")->create());
    NoIds ctx;
    // Text where a size is expected must end in a LoadError. The box is never attached, so the
    // unique_ptr still owns it and frees it.
    EXPECT_THROW(registry.Find("BoxCollider")->FindField("size")->read(box.get(), nlohmann::json("big"), ctx),
                 LoadError);
}

}  // namespace
}  // namespace hole::test
