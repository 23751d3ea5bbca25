/*
 * Tests built on this fixture create objects in code, advance the engine by whole physics steps
 * and then read transforms, bodies or the text log. The constructor puts the physics world into
 * the engine, so it is there before a test body creates anything. Every recorder made by Record
 * appends to the one shared log, which keeps the order of events across objects, and Count looks
 * up exact lines in it.
 */
#pragma once
// A small engine with a physics world, helpers to build bodies and volumes in code, and a component
// that writes down every physics event its object hears.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hole::test {

// Writes "<kind> <this object> <other volume's object>" for every event.
class EventRecorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(const char* kind, Collider& other)> onEvent;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Note("collide", *collision.collider);
    }

private:
    void Note(const char* kind, Collider& other) {
        if (log)
            log->push_back(std::string(kind) + " " + gameObject().name() + " " + other.gameObject().name());
        // Runs after the line is logged, so a handler that destroys or deactivates objects cannot
        // lose the entry for its own event.
        if (onEvent) onEvent(kind, other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // The layer matrix is reached through a static call and outlives a single test, so it is
        // reset on both sides: a pair ignored in one test must not silence events in the next.
        PhysicsLayers::Project().Reset();
        world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    }
    ~PhysicsTest() override { PhysicsLayers::Project().Reset(); }

    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Frame(0.02f);
    }

    // The position is set after parenting and is in world space: a child placed at x = -4 under a
    // parent at x = -4 sits at local x = 0.
    SceneObject* Object(const std::string& name, Vector3 position, SceneObject* parent = nullptr) {
        SceneObject* object = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
        object->transform().SetPosition(position);
        return object;
    }
    BoxCollider* AddBox(SceneObject* object, Vector3 size = Vector3::One(), bool trigger = false) {
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    Rigidbody* AddBody(SceneObject* object, bool kinematic = false, bool gravity = true) {
        auto* body = object->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(gravity);
        return body;
    }
    EventRecorder* Record(SceneObject* object) {
        auto* recorder = object->AddComponent<EventRecorder>();
        recorder->log = &log;
        return recorder;
    }
    // A static floor, 20 × 1 × 20, whose top is at y = 0.
    SceneObject* Ground() {
        SceneObject* ground = Object("ground", {0.0f, -0.5f, 0.0f});
        AddBox(ground, {20.0f, 1.0f, 20.0f});
        return ground;
    }
    // Matches the whole line, so "enter zone visitor" does not count "enter visitor zone".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<std::string> log;
};

}  // namespace hole::test
