#pragma once
// A small engine for tests: build a scene in code or from a few lines of JSON, step exact numbers of
// frames or physics steps, inject input, read the log ring.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/assets/SceneDocument.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hole::test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
        engine = std::make_unique<Engine>();
    }
    ~EngineFixture() override {
        engine.reset();
        Log::SetEchoToStderr(true);
    }

    // Builds the objects of a JSON scene text into the active scene and runs their creation hooks.
    std::vector<SceneObject*> LoadJson(const std::string& text, const std::string& file = "test.json") {
        auto document = SceneDocuments::FromText(file, text);
        std::vector<SceneObject*> created;
        SceneBuilder::Build(*document, engine->activeScene(), nullptr, created);
        engine->ActivateCreated(created);
        return created;
    }

    // One frame of the simulated clock (1/60 s).
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) engine->Step();
    }
    // Frames of exactly one physics step each.
    void StepPhysics(int count) {
        for (int i = 0; i < count; ++i) engine->Frame(engine->config().fixedDeltaTime);
    }

    static bool LogHas(const std::string& fragment, LogChannel channel = LogChannel::Error) {
        return Log::RecentContains(fragment, channel);
    }
    static std::size_t LogCount(const std::string& fragment, LogChannel channel = LogChannel::Error) {
        return Log::CountRecent(fragment, channel);
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace hole::test
