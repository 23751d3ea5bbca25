#pragma once
// The embedded game-analytics client: progression events are rows in the event store under
// client "game_analytics", kind "progression", named "<Status>:<progression01>" (the client's own
// event id, e.g. "Complete:lvl_3"), with parameters {"status": ..., "progression01": ...}.
//
// Events sent before Initialize, or with an Undefined status or an empty progression, are dropped
// with a warning, as the real client refuses them. Initialize without both keys in the settings
// still starts (the keys only address the remote account) but warns that they are missing.

#include <memory>
#include <string>

#include "platform/services/EventStore.h"
#include "platform/services/GameAnalyticsClient.h"

namespace hole {

class LocalGameAnalyticsClient : public GameAnalyticsClient {
public:
    // `gameKey` and `secretKey` come from the build settings; they are never logged.
    LocalGameAnalyticsClient(std::shared_ptr<EventStore> store, std::string gameKey, std::string secretKey);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) override;

    static constexpr const char* ClientName = "game_analytics";

private:
    std::shared_ptr<EventStore> store_;
    std::string gameKey_;
    std::string secretKey_;
    bool initialized_ = false;
};

}  // namespace hole
