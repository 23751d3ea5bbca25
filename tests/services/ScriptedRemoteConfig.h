/*
 * Lets a test decide when and how a remote-configuration fetch ends, and records what the code
 * under test asked for. FetchAsync hands out the task of one TaskSource, which the test completes,
 * fails or cancels through Fetch(), while Info() returns whatever SetInfo stored. One mutex guards
 * the recorded state, as client calls may come from workers while the test reads the counters.
 */
#pragma once
// A remote-configuration client whose fetches finish when the test says, with the fetch information
// the test sets. Values are the defaults handed to it. Safe to call from worker threads.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/RemoteConfigClient.h"

namespace servicetest {

class ScriptedRemoteConfig : public hole::RemoteConfigClient {
public:
    hole::ConfigSettings Settings() const override {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    void SetSettings(const hole::ConfigSettings& settings) override {
        std::lock_guard lock(mutex_);
        settings_ = settings;
    }
    void SetDefaults(const std::vector<std::pair<std::string, hole::ConfigDefault>>& defaults) override {
        std::lock_guard lock(mutex_);
        defaults_.clear();
        // Replaces the earlier defaults as a whole and keeps each as text, whatever its type was.
        // If a key occurs twice, the later entry wins.
        for (const auto& [key, value] : defaults) defaults_[key] = value.Text();
    }
    hole::Task<> FetchAsync(std::chrono::duration<double> cacheExpiration) override {
        std::lock_guard lock(mutex_);
        ++fetches_;
        expirySeconds_ = cacheExpiration.count();
        // Repeated fetches share this one task, so finishing it ends them together, and a fetch
        // begun afterwards is complete from the start. A test that needs another open fetch needs
        // a new client.
        return fetch_.GetTask();
    }
    hole::ConfigInfo Info() const override {
        std::lock_guard lock(mutex_);
        return info_;
    }
    bool ActivateFetched() override {
        std::lock_guard lock(mutex_);
        // Only counts the call: no values change, so GetValue goes on returning the defaults.
        ++activations_;
        return true;
    }
    std::vector<std::string> Keys() const override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> keys;
        for (const auto& entry : defaults_) keys.push_back(entry.first);
        return keys;
    }
    hole::ConfigValue GetValue(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        const auto it = defaults_.find(std::string(key));
        // An unknown key gives a default-constructed value instead of an error.
        if (it == defaults_.end()) return {};
        return hole::ConfigValue(it->second, hole::ValueSource::DefaultValue);
    }

    // --- Script ------------------------------------------------------------------------------
    void SetInfo(const hole::ConfigInfo& info) {
        std::lock_guard lock(mutex_);
        info_ = info;
    }
    // The task every fetch returns; finish it to end the fetch.
    hole::TaskSource<>& Fetch() { return fetch_; }
    int Fetches() const {
        std::lock_guard lock(mutex_);
        return fetches_;
    }
    int Activations() const {
        std::lock_guard lock(mutex_);
        return activations_;
    }
    double ExpirySeconds() const {
        std::lock_guard lock(mutex_);
        return expirySeconds_;
    }

private:
    // Mutable so that the const getters can lock it too.
    mutable std::mutex mutex_;
    hole::ConfigSettings settings_;
    hole::ConfigInfo info_;
    std::map<std::string, std::string> defaults_;
    hole::TaskSource<> fetch_;
    int fetches_ = 0;
    int activations_ = 0;
    // Negative until the first fetch, so an expiry of 0 can be told from no fetch at all.
    double expirySeconds_ = -1.0;
};

}  // namespace servicetest
