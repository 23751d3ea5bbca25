/*
 * Checks how Development::Log maps a kind of message to a log channel, and that its switch
 * silences all kinds. Lines are read back from the recent lines that hole::Log keeps. Both that
 * list and the switch are shared by the whole process, so the fixture clears the one before a test
 * and turns the other back on afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "services/Development.h"

namespace {

class DevelopmentLog : public ::testing::Test {
protected:
    DevelopmentLog() {
        hole::Log::SetEchoToStderr(false);
        hole::Log::ClearRecent();
    }
    ~DevelopmentLog() override {
        Development::SetActiveLog(true);
        hole::Log::SetEchoToStderr(true);
    }
};

TEST_F(DevelopmentLog, EachKindGoesToItsChannelAndAssertionsAreNotWritten) {
    struct Case {
        LogType type;
        bool written;
        hole::LogChannel channel;
    };
    // Assert is the one kind that writes nothing, so the channel in its row is not compared.
    const Case cases[] = {
        {LogType::Error, true, hole::LogChannel::Error},
        {LogType::Assert, false, hole::LogChannel::Error},
        {LogType::Warning, true, hole::LogChannel::Warning},
        {LogType::Log, true, hole::LogChannel::Message},
        {LogType::Exception, true, hole::LogChannel::Error},
    };
    // The table holds only while the switch is on; a switch left off elsewhere would make its rows
    // fail for the wrong reason.
    ASSERT_TRUE(Development::isActiveLog.load());
    for (const Case& c : cases) {
        hole::Log::ClearRecent();
        Development::Log("switchable line", c.type);
        const auto lines = hole::Log::Recent();
        // Stops the test on a wrong count, since lines[0] below needs one line to exist.
        ASSERT_EQ(lines.size(), c.written ? 1u : 0u) << static_cast<int>(c.type);
        if (c.written) {
            EXPECT_EQ(lines[0].channel, c.channel) << static_cast<int>(c.type);
            EXPECT_EQ(lines[0].text, "switchable line");
        }
    }
}

TEST_F(DevelopmentLog, SwitchedOffItWritesNothingWhateverTheKind) {
    Development::SetActiveLog(false);
    for (LogType type : {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception})
        Development::Log("silenced", type);
    EXPECT_TRUE(hole::Log::Recent().empty());
    Development::SetActiveLog(true);
    Development::Log("back on", LogType::Log);
    // The count of 1 also shows that the silenced lines were dropped and not held back until the
    // switch came on.
    EXPECT_EQ(hole::Log::Recent().size(), 1u);
}

}  // namespace
