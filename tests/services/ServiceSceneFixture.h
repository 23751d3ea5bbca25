#pragma once
// An engine for the publisher-service tests: a fresh data folder (settings, event store), the
// services reset, the main-thread queue emptied and the class-wide callbacks cleared on both ends,
// so no test sees another's leftovers.

#include <string>

#include "app/RegisterTypes.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "services/DoOnMainThread.h"
#include "services/FirebaseManager.h"
#include "services/GlobalData.h"
#include "support/EngineFixture.h"

namespace servicetest {

class ServiceSceneFixture : public hole::test::EngineFixture {
protected:
    ServiceSceneFixture() {
        hole_app::RegisterAllTypes();
        Clean();
    }
    ~ServiceSceneFixture() override {
        engine.reset();
        Clean();
    }

    // Lets the workers finish and runs the main-thread tasks they queued, `rounds` times over (a
    // task may start more worker jobs).
    void Settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            hole::ServiceWorkers::WaitIdle();
            engine->Step();
        }
    }

    // The index of the first recent log line containing `fragment` (any channel), or -1.
    static int LogIndex(const std::string& fragment) {
        const auto lines = hole::Log::Recent();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }

    hole::testsupport::TempDataFolder folder_;

private:
    static void Clean() {
        hole::ServiceWorkers::WaitIdle();
        Tandrel::Utils::DoOnMainThread::DiscardTasks();
        Tandrel::Utils::FirebaseManager::onCheckFirebaseDependencyFinish.RemoveAll();
        Tandrel::Utils::FirebaseManager::onRemoteConfigFetchComplete.RemoveAll();
        Tandrel::Utils::GlobalData::cache.clear();
        hole::Services::Reset();
    }
};

}  // namespace servicetest
