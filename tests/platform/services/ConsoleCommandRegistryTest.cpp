/*
 * Checks how typed console lines become command results. A sample provider registers handlers with
 * a registry; Execute takes a line, picks the handler whose name and arguments fit, and hands back
 * its text with a success flag. The window tests use a console of their own, one of them with the
 * same provider behind it, and read back its lines, input and history. Logger output is checked
 * both there and in the global log.
 */
#include <gtest/gtest.h>

#include "platform/services/ConsoleCommandRegistry.h"
#include "platform/services/LocalDebugConsole.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

// A provider in the shape game code writes: static-like operations registered by their own names.
class SampleCommands : public ConsoleCommandProvider {
public:
    void RegisterCommands(ConsoleCommandRegistry& registry) override {
        // Both Help handlers read this pointer when they run, not when they are added, so they
        // answer for the registry that was filled last. That registry has to be alive whenever
        // help is executed.
        registry_ = &registry;
        registry.Add({"Help", "Display all available command", "", {}, [this](const ConsoleArguments&) {
                          return registry_->HelpAll();
                      }});
        // Same name as the entry above; the parameter list tells the two apart, so "help" reaches
        // the first and "help quality" this one.
        registry.Add({"Help",
                      "Display a specific command",
                      "",
                      {{"command", ConsoleParameterType::Text}},
                      [this](const ConsoleArguments& args) { return registry_->HelpFor(args.Text(0)); }});
        registry.Add({"Quality",
                      "Change current quality settings.",
                      "Params> 0: Fastest, 1: Fast",
                      {{"value", ConsoleParameterType::Int}},
                      [this](const ConsoleArguments& args) {
                          level_ = args.Int(0);
                          return "Quality now set to: " + std::to_string(level_);
                      }});
        registry.Add({"Scale",
                      "Scale by a factor",
                      "",
                      {{"factor", ConsoleParameterType::Float}, {"on", ConsoleParameterType::Bool}},
                      [](const ConsoleArguments& args) {
                          // to_string gives six decimals, so a factor of 1.5 becomes 3.000000 and
                          // the first three characters leave "3.0".
                          return std::to_string(args.Float(0) * 2.0f).substr(0, 3) +
                                 (args.Bool(1) ? " on" : " off");
                      }});
        // The return type is spelled out because a body that only throws would be deduced as void.
        registry.Add({"Crash", "Throws", "", {}, [](const ConsoleArguments&) -> std::string {
                          throw std::runtime_error("kaboom");
                      }});
    }
    // No test sends -1, so finding it afterwards shows that the Quality handler did not run.
    int level_ = -1;
    ConsoleCommandRegistry* registry_ = nullptr;
};

class ConsoleTest : public ::testing::Test {
protected:
    // Both members exist by the time this body runs, so commands_ can be registered although it is
    // declared last. The echo switch is shared by all tests in the process, which is why the
    // destructor turns it back on.
    ConsoleTest() {
        Log::SetEchoToStderr(false);
        registry_.AddProvider(commands_);
    }
    ~ConsoleTest() override { Log::SetEchoToStderr(true); }
    ConsoleCommandRegistry registry_;
    SampleCommands commands_;
};

TEST_F(ConsoleTest, CommandsAreFoundInLowerCaseAndOverloadsByTheirArguments) {
    const ConsoleResult quality = registry_.Execute("quality 5");
    EXPECT_TRUE(quality.Ok);
    EXPECT_EQ(quality.Text, "Quality now set to: 5");
    EXPECT_EQ(commands_.level_, 5);
    EXPECT_TRUE(registry_.Execute("QUALITY 3").Ok);
    EXPECT_EQ(commands_.level_, 3);

    const ConsoleResult all = registry_.Execute("help");
    EXPECT_TRUE(all.Ok);
    EXPECT_NE(all.Text.find("quality <value:int> : Change current quality settings."), std::string::npos);
    EXPECT_NE(all.Text.find("help : Display all available command"), std::string::npos);
    const ConsoleResult one = registry_.Execute("help quality");
    EXPECT_EQ(one.Text,
              "quality <value:int> : Change current quality settings.\n    Params> 0: Fastest, 1: Fast");
    EXPECT_EQ(registry_.Execute("scale 1.5 true").Text, "3.0 on");
}

TEST_F(ConsoleTest, BadLinesGiveReadableErrorsNeverExceptions) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    // "3abc" catches a parser that stops at the first non-digit and accepts 3; "quality 1 2" has
    // one argument too many.
    const Case cases[] = {
        {"nosuch", "Unknown command: nosuch"},
        {"quality abc", "Wrong arguments for quality"},
        {"quality 3abc", "Wrong arguments for quality"},
        {"quality 1 2", "Wrong arguments for quality"},
        {"scale 1.5 maybe", "Wrong arguments for scale"},
        {"crash", "Command crash failed: kaboom"},
    };
    for (const Case& c : cases) {
        const ConsoleResult result = registry_.Execute(c.line);
        EXPECT_FALSE(result.Ok) << c.line;
        EXPECT_NE(result.Text.find(c.fragment), std::string::npos) << c.line << " gave " << result.Text;
    }
    EXPECT_EQ(commands_.level_, -1);
    EXPECT_FALSE(registry_.Execute("   ").Ok);
}

TEST_F(ConsoleTest, DuplicateSignaturesAndEmptyCommandsAreRefused) {
    // Refused although the registered command is "Quality" and its parameter is "value": neither
    // letter case nor the parameter's name makes a new signature.
    EXPECT_FALSE(registry_.Add(
        {"quality", "again", "", {{"v", ConsoleParameterType::Int}}, [](const ConsoleArguments&) {
             return std::string();
         }}));
    EXPECT_FALSE(registry_.Add({"", "x", "", {}, [](const ConsoleArguments&) { return std::string(); }}));
    EXPECT_FALSE(registry_.Add({"nofn", "x", "", {}, nullptr}));
    registry_.Remove("HELP");
    EXPECT_FALSE(registry_.Execute("help").Ok);
}

TEST(ConsoleTokenize, QuotesKeepBlanksInsideOneArgument) {
    // The closing pair of quotes must yield an empty argument, while runs of blanks yield none.
    EXPECT_EQ(ConsoleCommandRegistry::Tokenize("  say \"hello world\"  x \"\""),
              (std::vector<std::string>{"say", "hello world", "x", ""}));
}

TEST_F(ConsoleTest, WindowModelEchoesInputResultsAndLoggerLines) {
    LocalDebugConsole console;
    console.Commands().AddProvider(commands_);
    EXPECT_FALSE(console.IsVisible());
    console.SetVisible(true);
    console.SetInput("quality 2");
    console.SubmitInput();
    EXPECT_EQ(console.Input(), "");
    console.SetInput("nosuch");
    console.SubmitInput();
    console.SetInput("   ");
    console.SubmitInput();  // blank: nothing runs, nothing is kept
    EXPECT_EQ(console.History(), (std::vector<std::string>{"quality 2", "nosuch"}));

    auto logger = console.GetLogger("GMCommand");
    EXPECT_EQ(logger, console.GetLogger("GMCommand"));
    logger->Warning("careful");

    const std::vector<ConsoleLine> lines = console.Lines();
    // Two for "quality 2" (echo and result), two for "nosuch" (echo and error) and one from the
    // logger; the blank submission adds none.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].kind, ConsoleLineKind::Input);
    EXPECT_EQ(lines[0].text, "> quality 2");
    EXPECT_EQ(lines[1].text, "Quality now set to: 2");
    EXPECT_EQ(lines[3].kind, ConsoleLineKind::Error);
    EXPECT_EQ(lines[4].text, "[GMCommand] careful");
    EXPECT_TRUE(Log::RecentContains("[GMCommand] careful", LogChannel::Warning));
}

TEST_F(ConsoleTest, OutputKeepsOnlyTheNewestLinesAndALoggerMayOutliveItsConsole) {
    std::shared_ptr<ConsoleLogger> logger;
    {
        LocalDebugConsole console;
        logger = console.GetLogger("L");
        // Lines are numbered from 0 to LineCapacity + 9, ten more than fit, so 0 to 9 are dropped
        // and 10 is the oldest left.
        for (std::size_t i = 0; i < LocalDebugConsole::LineCapacity + 10; ++i)
            logger->Info(std::to_string(i));
        const auto lines = console.Lines();
        ASSERT_EQ(lines.size(), LocalDebugConsole::LineCapacity);
        EXPECT_EQ(lines.front().text, "[L] 10");
    }
    logger->Info("after");  // must not touch the destroyed console
    EXPECT_TRUE(Log::RecentContains("[L] after", LogChannel::Message));
}

}  // namespace
}  // namespace hole
