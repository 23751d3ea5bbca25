/*
 * Tests the FNV-1a hash by itself, then the scene hash that feeds the active scene's transforms
 * through it. The change test rebuilds the same two-object scene for each case, hashes it, alters
 * one thing and expects another value. The last test shows that an object marked for destruction
 * drops out of the hash before it is freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Fnv1a.h"
#include "platform/core/SceneHash.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using hole::Fnv1a;

// The published FNV-1a 64 test values: a wrong prime, basis or order of xor and multiply shows.
TEST(Fnv1a, GivesThePublishedValues) {
    const struct {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
    for (const auto& c : cases) {
        Fnv1a hash;
        // The length comes from std::string, so the terminating zero byte stays out of the hash;
        // counting it would give other values.
        hash.AddBytes(c.text, std::string(c.text).size());
        EXPECT_EQ(hash.value(), c.value) << "'" << c.text << "'";
    }
    Fnv1a a;
    a.AddBytes("a", 1);
    EXPECT_EQ(a.Hex(), "af63dc4c8601ec8c");
}

class SceneHash : public hole::test::EngineFixture {
protected:
    // Starts a new Fnv1a on each call, so nothing carries over and two calls on an unchanged scene
    // agree. It reads whichever engine the fixture holds at that moment, so it follows a replaced
    // engine.
    std::string Hash() {
        Fnv1a hash;
        hole::HashSceneTransforms(engine->activeScene(), hash);
        return hash.Hex();
    }
};

// Any one float of any transform, moved by one unit in the last place, changes the hash; so do the
// tree's shape and a name. Each case changes one thing of the same small scene.
TEST_F(SceneHash, OneBitOfAnyTransformOrTheTreeChangesIt) {
    using hole::Transform;
    // Steps towards 10, which is upwards for the values used here: 0.5 becomes about 0.50000006. A
    // value of exactly 10 would come back unchanged.
    const auto ulp = [](float v) { return std::nextafter(v, 10.0f); };
    // The lambdas capture by reference, so the one that creates an object reads engine when it is
    // called and acts on the engine built for its own case, not on the one alive when the table
    // was made.
    const struct {
        const char* what;
        std::function<void(Transform& root, Transform& child)> change;
    } cases[] = {
        {"child position x",
         [&](Transform&, Transform& c) {
             auto p = c.localPosition();
             p.x = ulp(p.x);
             c.SetLocalPosition(p);
         }},
        {"root position z",
         [&](Transform& r, Transform&) {
             auto p = r.localPosition();
             p.z = ulp(p.z);
             r.SetLocalPosition(p);
         }},
        {"child rotation w",
         [&](Transform&, Transform& c) {
             auto q = c.localRotation();
             // The child is turned 45 degrees about y, so w is about 0.92, and a step towards 0
             // makes it smaller by one unit in the last place.
             q.w = std::nextafter(q.w, 0.0f);
             c.SetLocalRotation(q);
         }},
        {"root rotation y",
         [&](Transform& r, Transform&) {
             auto q = r.localRotation();
             q.y = ulp(q.y);
             r.SetLocalRotation(q);
         }},
        {"child scale y",
         [&](Transform&, Transform& c) {
             auto s = c.localScale();
             s.y = ulp(s.y);
             c.SetLocalScale(s);
         }},
        {"negative zero",
         [&](Transform& r, Transform&) {
             // The root's x starts as 0.0, which compares equal to -0.0 and differs only in the
             // sign bit. A hash built on comparing values would miss this; one built on the bits
             // does not.
             r.SetLocalPosition({-0.0f, 2.0f, 3.0f});
         }},
        {"a name", [&](Transform&, Transform& c) { c.gameObject().SetName("Renamed"); }},
        {"the parent", [&](Transform&, Transform& c) { c.SetParent(nullptr, true); }},
        {"a new object", [&](Transform&, Transform&) { engine->CreateObject("Extra"); }},
    };
    for (const auto& c : cases) {
        // Assigning the new engine directly would construct it while the old one still existed, so
        // the old one is destroyed first.
        engine.reset();  // one engine at a time
        engine = std::make_unique<hole::Engine>();
        hole::SceneObject* root = engine->CreateObject("Root");
        root->transform().SetLocalPosition({0.0f, 2.0f, 3.0f});
        root->transform().SetLocalRotation(hole::Quaternion::Euler(10.0f, 20.0f, 30.0f));
        hole::SceneObject* child = engine->CreateObject("Child", &root->transform());
        child->transform().SetLocalPosition({0.5f, 0.25f, -1.0f});
        child->transform().SetLocalRotation(hole::Quaternion::Euler(0.0f, 45.0f, 0.0f));
        child->transform().SetLocalScale({2.0f, 3.0f, 4.0f});
        const std::string before = Hash();
        // If the hash varied from call to call, the inequality below would pass for the wrong
        // reason; this second call rules that out.
        EXPECT_EQ(Hash(), before) << "hashing changed nothing, yet: " << c.what;
        c.change(root->transform(), child->transform());
        EXPECT_NE(Hash(), before) << c.what;
    }
}

TEST_F(SceneHash, ADestroyedObjectNoLongerCounts) {
    engine->CreateObject("Stays");
    const std::string alone = Hash();
    hole::SceneObject* doomed = engine->CreateObject("Doomed");
    EXPECT_NE(Hash(), alone);
    engine->Destroy(doomed);  // marked now, freed at the end of the frame
    // No frame has been stepped, so the object still exists here and the hash must skip it by its
    // mark.
    EXPECT_EQ(Hash(), alone);
}

}  // namespace
