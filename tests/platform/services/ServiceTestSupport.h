#pragma once
// Shared helpers of the service-client tests: a fresh data folder with the services reset around
// each test, and small file helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"

namespace hole::testsupport {

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
        Services::Reset();
    }
    ~ServicesTest() override {
        ServiceWorkers::WaitIdle();
        Services::Reset();
        Log::SetEchoToStderr(true);
    }

    TempDataFolder folder_;
};

}  // namespace hole::testsupport
