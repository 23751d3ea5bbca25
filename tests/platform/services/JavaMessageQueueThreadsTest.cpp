/*
 * Checks that messages pushed by several threads while another takes them all arrive, in order
 * within each sender.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "platform/services/JavaMessageQueue.h"

namespace hole {
namespace {

TEST(JavaMessageQueueThreads, MessagesFromManyThreadsAllArriveEachThreadInItsOrder) {
    // The queue is shared by the whole process, so leftovers from earlier tests would upset the
    // counts.
    JavaMessageQueue::Clear();
    constexpr int kThreads = 4;
    constexpr int kMessages = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i)
                JavaMessageQueue::Push({"receiver" + std::to_string(t), "LogEvent", std::to_string(i)});
        });
    }
    std::map<std::string, int> next;
    std::size_t taken = 0;
    // Taking while they send, as the main thread does once a frame.
    const auto take = [&] {
        for (const JavaMessage& m : JavaMessageQueue::TakeAll()) {
            // A new receiver's counter starts at 0, matching its first message.
            EXPECT_EQ(std::stoi(m.message), next[m.receiver]++) << m.receiver;
            ++taken;
        }
    };
    while (taken < static_cast<std::size_t>(kThreads * kMessages) / 2) take();
    // The loop stops at 1000 or more of 2000; once the senders have ended, one more take must
    // bring the rest.
    for (std::thread& sender : senders) sender.join();
    take();
    EXPECT_EQ(taken, static_cast<std::size_t>(kThreads * kMessages));
    EXPECT_EQ(JavaMessageQueue::Count(), 0u);
}

}  // namespace
}  // namespace hole
