/*
 * Runs the local messaging client against a JSON inbox file in the test's temporary folder and
 * checks what reaches handlers, the log and the event store. Handlers are called on a worker while
 * the test thread starts the poll and waits for its task, so results are read only after that
 * wait. Handler state is therefore atomic or guarded by a mutex where threads could meet. The last
 * test goes through the shared services instead of a client of its own and has to wait for the
 * workers themselves.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/services/LocalMessagingClient.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

class MessagingThreads : public testsupport::ServicesTest {
protected:
    // The body can use store_ because its member initializer has already run, and folder_ because
    // the base class is built first.
    MessagingThreads() { EXPECT_TRUE(store_->Open(folder_.path() / "events.db")); }
    std::filesystem::path Inbox() const { return folder_.path() / "messaging_inbox.json"; }
    // Gives the number of messages the poll delivered. Once the wait has returned, the tests read
    // what their handlers stored.
    static int Poll(LocalMessagingClient& client) {
        Task<int> poll = client.PollInboxAsync();
        EXPECT_TRUE(poll.Wait());
        return poll.Result();
    }
    std::shared_ptr<EventStore> store_ = std::make_shared<EventStore>();
};

TEST_F(MessagingThreads, SubscriptionIsRecordedInTheEventStore) {
    LocalMessagingClient client(store_, Inbox());
    ASSERT_TRUE(client.SubscribeAsync("TestTopic").Wait());
    ASSERT_TRUE(client.UnsubscribeAsync("TestTopic").Wait());
    EXPECT_EQ(store_->Count(EventQuery{"messaging", "subscription", "TestTopic"}), 1u);
    EXPECT_EQ(store_->Count(EventQuery{"messaging", "unsubscription", "TestTopic"}), 1u);
    // An empty topic is reported through the task, which finishes as faulted; the call itself does
    // not throw.
    Task<> empty = client.SubscribeAsync("");
    ASSERT_TRUE(empty.Wait());
    EXPECT_TRUE(empty.IsFaulted());
}

TEST_F(MessagingThreads, InboxMessagesReachTheHandlersOnAWorkerOnce) {
    // Three entries: a full message, one with only a sender, and a bare number. The number is
    // skipped with a warning and is not counted, so the poll below returns 2.
    WriteFile(Inbox(), R"([
        {"from": "/topics/TestTopic", "notification": {"title": "Hi", "body": "There"},
         "link": "https://example.invalid/x", "data": {"b": "2", "a": 1}},
        {"from": "sender2"},
        42
    ])");
    LocalMessagingClient client(store_, Inbox());
    std::mutex mutex;
    std::vector<Message> received;
    std::thread::id handlerThread;
    client.AddMessageReceived([&](const Message& message) {
        std::lock_guard lock(mutex);
        handlerThread = std::this_thread::get_id();
        received.push_back(message);
    });
    EXPECT_EQ(Poll(client), 2);
    std::lock_guard lock(mutex);
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    ASSERT_EQ(received.size(), 2u);
    ASSERT_TRUE(received[0].Notification.has_value());
    EXPECT_EQ(received[0].Notification->Title, "Hi");
    EXPECT_EQ(received[0].Notification->Body, "There");
    EXPECT_EQ(received[0].From, "/topics/TestTopic");
    EXPECT_EQ(received[0].Link, "https://example.invalid/x");
    // A list of pairs, so order counts: "b" stays before "a" as in the file, and the number 1
    // arrives as the text "1".
    const std::vector<std::pair<std::string, std::string>> data = {{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(received[0].Data, data);
    EXPECT_FALSE(received[1].Notification.has_value());
    EXPECT_TRUE(Log::RecentContains("not an object", LogChannel::Warning));
    EXPECT_EQ(Poll(client), 0) << "a delivered message is never delivered again";
}

TEST_F(MessagingThreads, BrokenInboxIsLeftAsItIsAndNothingIsDelivered) {
    // The first object is complete but the array is cut off. Nothing is delivered, not even that
    // object, and the file must keep its exact bytes.
    const std::string broken = R"([{"from": "x"}, )";
    WriteFile(Inbox(), broken);
    LocalMessagingClient client(store_, Inbox());
    int calls = 0;
    client.AddMessageReceived([&](const Message&) { ++calls; });
    EXPECT_EQ(Poll(client), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ReadFile(Inbox()), broken);
    EXPECT_TRUE(Log::RecentContains("messaging_inbox.json", LogChannel::Warning));
}

TEST_F(MessagingThreads, RemovedHandlerGetsNothingAndAThrowingHandlerDoesNotStopTheOthers) {
    WriteFile(Inbox(), R"([{"from": "a"}])");
    LocalMessagingClient client(store_, Inbox());
    std::atomic<int> removedCalls{0}, keptCalls{0};
    const HandlerId removed = client.AddMessageReceived([&](const Message&) { ++removedCalls; });
    // Added between the removed handler and the counting one. Its exception ends up in the error
    // log, and the message still counts as delivered, so the poll returns 1.
    client.AddMessageReceived([](const Message&) { throw std::runtime_error("handler bug"); });
    client.AddMessageReceived([&](const Message&) { ++keptCalls; });
    client.RemoveMessageReceived(removed);
    client.RemoveMessageReceived(9999);  // never added: changes nothing
    EXPECT_EQ(Poll(client), 1);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_TRUE(Log::RecentContains("handler bug", LogChannel::Error));
}

TEST_F(MessagingThreads, TokenIsDeliveredOnceWhenRegistrationIsOnAndNeverLogged) {
    LocalMessagingClient client(store_, Inbox());
    std::mutex mutex;
    std::vector<std::string> tokens;
    client.AddTokenReceived([&](const std::string& token) {
        std::lock_guard lock(mutex);
        tokens.push_back(token);
    });
    Poll(client);
    EXPECT_TRUE(tokens.empty()) << "registration is off";
    client.SetTokenRegistrationOnInitEnabled(true);
    EXPECT_TRUE(client.TokenRegistrationOnInitEnabled());
    // The first poll after switching registration on delivers the token; the second must add
    // nothing, which is why exactly one is expected.
    Poll(client);
    Poll(client);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_GT(tokens[0].size(), 16u);
    for (const LogLine& line : Log::Recent()) EXPECT_EQ(line.text.find(tokens[0]), std::string::npos);
}

TEST_F(MessagingThreads, ServicesPumpPollsTheInboxInTheDataFolder) {
    std::atomic<int> calls{0};
    Services::Messaging().AddMessageReceived([&](const Message&) { ++calls; });
    WriteFile(Inbox(), R"([{"from": "a"}, {"from": "b"}])");
    Services::Pump(0.016f);
    // Pump hands back no task to wait on, so the handlers are known to have run only once the
    // workers are idle.
    ServiceWorkers::WaitIdle();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace hole
