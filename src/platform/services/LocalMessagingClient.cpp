/*
 * Delivers push messages from a local JSON file and a generated token to registered handlers, and
 * records topic subscriptions in the event store. Work is posted to the service workers and
 * reported through tasks, so message and token handlers run on a worker thread. A poll offers the
 * token first, then reads the inbox, empties it and delivers what it read. Settings and handler
 * lists sit in one shared block guarded by a mutex that is not held while handlers run.
 */
#include "platform/services/LocalMessagingClient.h"

#include <array>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace hole {

// State held by the client and, through shared_ptr, by each poll in progress, so a poll can finish
// after the client is gone.
struct LocalMessagingClient::Shared {
    std::shared_ptr<EventStore> store;
    std::filesystem::path inboxFile;

    mutable std::mutex mutex;
    // Only one poll reads and rewrites the inbox at a time.
    std::mutex pollMutex;
    bool tokenRegistration = false;
    bool tokenDelivered = false;
    std::string token;
    // One counter serves both handler lists, so a message handler and a token handler of the same
    // client do not share an id.
    HandlerId nextId = 1;
    std::vector<std::pair<HandlerId, MessageHandler>> messageHandlers;
    std::vector<std::pair<HandlerId, TokenHandler>> tokenHandlers;

    int Poll();
};

namespace {

// Gives "local:" followed by 32 random hex digits, 38 characters in all. The client makes it once
// in its constructor, so it stays the same for that client's life.
std::string MakeToken() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    static constexpr std::array<char, 16> hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string token = "local:";
    for (int i = 0; i < 32; ++i) token += hex[static_cast<std::size_t>(digit(device))];
    return token;
}

// Strings are taken as they are because dump() would put quotes round them. Other values become
// their JSON text: 5 gives "5" and true gives "true".
std::string TextOf(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Fields are optional: one that is absent, or a "notification" or "data" that is not an object,
// leaves the default in the message.
Message ParseMessage(const nlohmann::ordered_json& entry) {
    Message message;
    if (auto it = entry.find("from"); it != entry.end()) message.From = TextOf(*it);
    if (auto it = entry.find("notification"); it != entry.end() && it->is_object()) {
        MessageNotification notification;
        if (auto title = it->find("title"); title != it->end()) notification.Title = TextOf(*title);
        if (auto body = it->find("body"); body != it->end()) notification.Body = TextOf(*body);
        message.Notification = notification;
    }
    if (auto it = entry.find("link"); it != entry.end()) message.Link = TextOf(*it);
    if (auto it = entry.find("data"); it != entry.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) message.Data.emplace_back(key, TextOf(value));
    }
    return message;
}

// Each handler has its own try block, so one that throws a std::exception is logged and the rest
// are still called.
template <class Handlers, class... Args>
void CallEach(const Handlers& handlers, const char* what, const Args&... args) {
    for (const auto& [id, handler] : handlers) {
        try {
            handler(args...);
        } catch (const std::exception& e) {
            Log::Error(std::string("messaging: ") + what + " handler failed: " + e.what());
        }
    }
}

}  // namespace

int LocalMessagingClient::Shared::Poll() {
    // Held until the handlers have returned, so a second poll waits for the first one's whole
    // delivery and cannot read the same messages.
    std::lock_guard pollLock(pollMutex);

    std::vector<std::pair<HandlerId, TokenHandler>> tokenTargets;
    std::string tokenToSend;
    {
        std::lock_guard lock(mutex);
        // The token goes out once per client, to the handlers present at that poll. Until a
        // handler exists and registration is enabled it stays pending, and a later poll tries
        // again.
        if (tokenRegistration && !tokenDelivered && !tokenHandlers.empty()) {
            tokenDelivered = true;
            tokenToSend = token;
            // Handlers are called from a copy after the mutex is released, so they may add or
            // remove handlers without a deadlock. One removed after the copy is made can still get
            // this call.
            tokenTargets = tokenHandlers;
        }
    }
    if (!tokenToSend.empty()) CallEach(tokenTargets, "token", tokenToSend);

    std::ifstream in(inboxFile, std::ios::binary);
    if (!in) return 0;  // no inbox yet: nothing was sent
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) return 0;
    // With exceptions turned off, bad JSON comes back as a discarded value. The file is then left
    // untouched, so its content is not lost.
    const nlohmann::ordered_json inbox = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (inbox.is_discarded() || !inbox.is_array()) {
        Log::Warning("messaging: " + inboxFile.string() + " is not a JSON array; left as it is");
        return 0;
    }
    // An empty array returns before the rewrite below, so idle polls do not write to the disk.
    if (inbox.empty()) return 0;

    std::vector<Message> messages;
    for (const auto& entry : inbox) {
        if (entry.is_object()) {
            messages.push_back(ParseMessage(entry));
        } else {
            Log::Warning("messaging: dropped an inbox entry that is not an object");
        }
    }
    // Empty the inbox before delivering, so a handler that fails cannot cause a second delivery.
    {
        std::ofstream out(inboxFile, std::ios::binary | std::ios::trunc);
        out << "[]\n";
        if (!out) Log::Warning("messaging: could not empty " + inboxFile.string());
    }
    // The handlers are copied after the file is emptied. Messages are used up even when this list
    // is empty; they are not kept for a handler added later.
    std::vector<std::pair<HandlerId, MessageHandler>> targets;
    {
        std::lock_guard lock(mutex);
        targets = messageHandlers;
    }
    for (const Message& message : messages) CallEach(targets, "message", message);
    // Counts the parsed messages, not the handler calls: an inbox of two objects and a number
    // gives 2, whether or not any handler is registered.
    return static_cast<int>(messages.size());
}

LocalMessagingClient::LocalMessagingClient(std::shared_ptr<EventStore> store, std::filesystem::path inboxFile)
    : shared_(std::make_shared<Shared>()) {
    shared_->store = std::move(store);
    shared_->inboxFile = std::move(inboxFile);
    shared_->token = MakeToken();
}

namespace {

// Takes the store and the topic by value because the job runs after the caller has returned. An
// empty topic is refused inside the job, so it reaches the caller as a task error just like a
// store failure.
Task<> RecordTopic(std::shared_ptr<EventStore> store, std::string topic, const char* kind) {
    TaskSource<> source;
    ServiceWorkers::Post([store = std::move(store), topic = std::move(topic), kind, source]() mutable {
        if (topic.empty()) {
            source.SetError("messaging: topic is empty");
            return;
        }
        try {
            store->Record(LocalMessagingClient::ClientName, kind, topic);
            source.SetResult({});
        } catch (const std::exception& e) {
            source.SetError(e.what());
        }
    });
    return source.GetTask();
}

}  // namespace

Task<> LocalMessagingClient::SubscribeAsync(std::string_view topic) {
    return RecordTopic(shared_->store, std::string(topic), "subscription");
}

Task<> LocalMessagingClient::UnsubscribeAsync(std::string_view topic) {
    return RecordTopic(shared_->store, std::string(topic), "unsubscription");
}

void LocalMessagingClient::SetTokenRegistrationOnInitEnabled(bool enabled) {
    std::lock_guard lock(shared_->mutex);
    shared_->tokenRegistration = enabled;
}

bool LocalMessagingClient::TokenRegistrationOnInitEnabled() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->tokenRegistration;
}

HandlerId LocalMessagingClient::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(shared_->mutex);
    const HandlerId id = shared_->nextId++;
    shared_->messageHandlers.emplace_back(id, std::move(handler));
    return id;
}

void LocalMessagingClient::RemoveMessageReceived(HandlerId id) {
    std::lock_guard lock(shared_->mutex);
    // An id that is unknown or already removed matches no entry and changes nothing.
    std::erase_if(shared_->messageHandlers, [id](const auto& entry) { return entry.first == id; });
}

HandlerId LocalMessagingClient::AddTokenReceived(TokenHandler handler) {
    std::lock_guard lock(shared_->mutex);
    const HandlerId id = shared_->nextId++;
    shared_->tokenHandlers.emplace_back(id, std::move(handler));
    return id;
}

void LocalMessagingClient::RemoveTokenReceived(HandlerId id) {
    std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->tokenHandlers, [id](const auto& entry) { return entry.first == id; });
}

Task<int> LocalMessagingClient::PollInboxAsync() {
    TaskSource<int> source;
    // Captures the shared block and not the client itself. An exception from the poll ends up as
    // the task's error, so the task is completed in that case too.
    ServiceWorkers::Post([shared = shared_, source]() mutable {
        try {
            source.SetResult(shared->Poll());
        } catch (const std::exception& e) {
            source.SetError(e.what());
        }
    });
    return source.GetTask();
}

}  // namespace hole
