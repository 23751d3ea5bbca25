#pragma once
// The push-messaging client: topic subscriptions, the registration token, and the handlers that
// receive messages and tokens.
//
// Handlers run on the client's own thread (a service worker in the embedded implementation), never
// on the main thread: they must not touch scene objects or settings. The embedded implementation is
// LocalMessagingClient (messages come from an inbox file in the data folder).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/ServiceTask.h"

namespace hole {

struct MessageNotification {
    std::string Title;
    std::string Body;
};

// One received message.
struct Message {
    std::string From;
    std::optional<MessageNotification> Notification;
    std::string Link;                                       // empty when the message has none
    std::vector<std::pair<std::string, std::string>> Data;  // in the order the sender gave
};

// Identifies an added handler for removal; 0 is never a valid id.
using HandlerId = std::uint64_t;

class MessagingClient {
public:
    using MessageHandler = std::function<void(const Message&)>;
    using TokenHandler = std::function<void(const std::string& token)>;

    virtual ~MessagingClient() = default;

    // --- Topics ----------------------------------------------------------------------------
    virtual Task<> SubscribeAsync(std::string_view topic) = 0;
    virtual Task<> UnsubscribeAsync(std::string_view topic) = 0;

    // --- Token -----------------------------------------------------------------------------
    // Whether a registration token is fetched (and handed to the token handlers) automatically.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual bool TokenRegistrationOnInitEnabled() const = 0;

    // --- Handlers --------------------------------------------------------------------------
    virtual HandlerId AddMessageReceived(MessageHandler handler) = 0;
    // Removing an id that is not present changes nothing.
    virtual void RemoveMessageReceived(HandlerId id) = 0;
    virtual HandlerId AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveTokenReceived(HandlerId id) = 0;
};

}  // namespace hole
