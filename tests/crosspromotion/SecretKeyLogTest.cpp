/*
 * Runs one helper through initialisation, ads, log events and failing plugin calls while the
 * engine log goes to one file and stderr to another, then searches both files for the two keys.
 * The redirection and the open log are confined to an inner block, and the files are read after it
 * has ended. The plugin's recorded calls serve as the counter-check, since finding no key in the
 * output means something only if the keys were in use.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "CrossPromotionFixture.h"
#include "crosspromotion/InHouseCrossPromotionAndroid.h"

namespace {

using namespace crosspromotiontest;
using Tandrel::CrossPromotion::InHouseCrossPromotionAndroid;
using Tandrel::CrossPromotion::InHouseCrossPromotionHelper;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends everything written to the process's stderr into a file while it lives.
class StderrCapture {
public:
    // Swaps the descriptor itself, so stdio, iostreams and direct writes to it are all caught.
    // Flushing first keeps earlier buffered text out of the file, and saved_ holds a duplicate of
    // the old target for the destructor.
    explicit StderrCapture(const std::filesystem::path& file) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    // Flushes before the old descriptor returns, so pending text still lands in the file. As a
    // destructor it also runs when a failed ASSERT leaves the test early.
    ~StderrCapture() {
        std::cerr.flush();
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

class SecretKeyLogTest : public CrossPromotionFixture {};

TEST_F(SecretKeyLogTest, TheSecretKeysReachThePluginButNeverTheLogFileOrStderr) {
    const std::filesystem::path logFile = folder_.path() / "run.log";
    const std::filesystem::path errFile = folder_.path() / "stderr.txt";
    {
        StderrCapture capture(errFile);
        ASSERT_TRUE(hole::Log::OpenFile(logFile.string()));
        hole::Log::SetEchoToStderr(true);

        InHouseCrossPromotionHelper* helper = MakeHelper();
        helper->Initialize();
        helper->ShowIntertitialAds([](bool) {});
        helper->ShowRewardVideoAds([](bool) {});
        helper->ShowRewardBannerAds([](bool) {});
        helper->LogEvent("fullads_error " + std::string("x"));
        helper->LogEvent("videoads_error");
        auto* provider =
            dynamic_cast<InHouseCrossPromotionAndroid*>(helper->GetAdsProvider("Crosspromotion"));
        ASSERT_NE(provider, nullptr);
        provider->LogEvent("fullads_close");
        StepFrames(70);
        // The failure paths: a plugin call that throws, on iOS as well.
        java->SetFailing("ActiveVorlix", true);
        hole::Application::SetPlatform(hole::RuntimePlatform::IPhone);
        helper->Initialize();
        java->SetFailing("", true);
        EXPECT_THROW(provider->ActiveVorlix(java->Calls().front()), hole::JavaError);
        StepFrames(2);

        hole::Log::SetEchoToStderr(false);
        hole::Log::CloseFile();
    }
    const std::string log = ReadFile(logFile);
    const std::string err = ReadFile(errFile);
    // These three searches show that both outputs received lines, the failure's included; two
    // empty files would otherwise pass the key checks below.
    ASSERT_NE(log.find("[CrossPromotion: ] params 2 "), std::string::npos) << "the run wrote its lines:\n"
                                                                           << log;
    ASSERT_NE(err.find("[CrossPromotion: ] active vorlix  "), std::string::npos) << err;
    ASSERT_NE(log.find("java: ActiveVorlix threw"), std::string::npos);
    bool keysSent = false;
    for (const std::string& call : java->Calls()) {
        keysSent =
            keysSent || call.find(AndroidKey) != std::string::npos || call.find(IosKey) != std::string::npos;
    }
    EXPECT_TRUE(keysSent) << "the keys were in play";
    for (const std::string& key : {AndroidKey, IosKey}) {
        EXPECT_EQ(log.find(key), std::string::npos) << "log file shows " << key;
        EXPECT_EQ(err.find(key), std::string::npos) << "stderr shows " << key;
    }
}

}  // namespace
