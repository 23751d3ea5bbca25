#pragma once
// The embedded messaging client.
//
// Subscriptions are rows in the event store (client "messaging", kind "subscription" or
// "unsubscription", name = topic). Messages are put into the inbox file ("messaging_inbox.json" in
// the data folder), a JSON array of objects:
//   [{"from": "...", "notification": {"title": "...", "body": "..."}, "link": "...",
//     "data": {"key": "value"}}]
// PollInboxAsync reads it on a worker, hands every message to the message handlers in file order
// and empties the file, so no message is delivered twice. A file that is not a JSON array is left
// untouched (a warning names it); entries that are not objects are dropped with a warning.
// The token is a local random text made once per client; it is delivered to the token handlers on
// the first poll after registration was enabled and a token handler is present. It is never logged.

#include <filesystem>
#include <memory>

#include "platform/services/EventStore.h"
#include "platform/services/MessagingClient.h"

namespace hole {

class LocalMessagingClient : public MessagingClient {
public:
    LocalMessagingClient(std::shared_ptr<EventStore> store, std::filesystem::path inboxFile);

    Task<> SubscribeAsync(std::string_view topic) override;
    Task<> UnsubscribeAsync(std::string_view topic) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    bool TokenRegistrationOnInitEnabled() const override;
    HandlerId AddMessageReceived(MessageHandler handler) override;
    void RemoveMessageReceived(HandlerId id) override;
    HandlerId AddTokenReceived(TokenHandler handler) override;
    void RemoveTokenReceived(HandlerId id) override;

    // --- Delivery (embedded only) ----------------------------------------------------------
    // Delivers the inbox (and a pending token) on a worker; the result is the number of messages
    // delivered.
    Task<int> PollInboxAsync();

    static constexpr const char* ClientName = "messaging";

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace hole
