// Readers of the log ring keep their own cursor: each sees every new line once, whoever else reads.

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using hole::Log;
using hole::LogLine;

namespace {

std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> texts;
    for (const LogLine& line : lines) texts.push_back(line.text);
    return texts;
}

TEST(LogCursor, EachReaderSeesNewLinesOnce) {
    Log::SetEchoToStderr(false);
    std::uint64_t first = 0, second = 0;
    Log::RecentSince(first);
    Log::RecentSince(second);
    Log::Message("a");
    Log::Warning("b");
    EXPECT_EQ(Texts(Log::RecentSince(first)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Log::RecentSince(first).empty());
    Log::Error("c");
    EXPECT_EQ(Texts(Log::RecentSince(second)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Texts(Log::RecentSince(first)), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(Log::RecentContains("a", hole::LogChannel::Message)) << "reading leaves the ring whole";

    // A reader that fell behind the ring gets what is left of it.
    for (std::size_t i = 0; i < Log::RingCapacity + 10; ++i) Log::Message("line " + std::to_string(i));
    const std::vector<LogLine> kept = Log::RecentSince(first);
    EXPECT_EQ(kept.size(), Log::RingCapacity);
    EXPECT_EQ(kept.back().text, "line " + std::to_string(Log::RingCapacity + 9));
    Log::ClearRecent();
    Log::Message("after");
    EXPECT_EQ(Texts(Log::RecentSince(first)), (std::vector<std::string>{"after"}));
    Log::SetEchoToStderr(true);
}

}  // namespace
