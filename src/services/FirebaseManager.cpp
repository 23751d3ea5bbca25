/*
 * Brings up analytics, messaging and remote configuration after one dependency check, then passes
 * on events and remote values. Init copies the scene fields into the Shared block and starts the
 * check; its worker continuation calls InitializeFirebase when the client is available. Work for
 * the main thread goes through DoOnMainThread in order: the session count, the ready callback,
 * then the fetch report. A later FetchRemoteDataData joins the same path at StartFetch and
 * FetchRemoteComplete. The LogEvent overloads clean their names and meet in Record, which lets
 * nothing through until the worker has set the analytics flag.
 */
#include "services/FirebaseManager.h"

#include <chrono>
#include <exception>
#include <string_view>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/UtcTime.h"
#include "platform/services/Services.h"
#include "platform/storage/Settings.h"
#include "services/Development.h"
#include "services/DoOnMainThread.h"

namespace Tandrel::Utils {

// What the worker continuations need. They hold this block, never the component, which a scene
// switch or the end of the run may destroy while a check or a fetch is still out.
struct FirebaseManager::Shared {
    // The gate that Record tests. It turns true only after collection has been enabled, and
    // nothing here sets it back.
    std::atomic<bool> isFirebaseAnalyticInitSuccess{false};
    std::atomic<hole::DependencyStatus> dependencyStatus{hole::DependencyStatus::UnavailableOther};
    // Copies of the scene data, written on the main thread before the worker that reads them is
    // started (the expiry also later, by FetchRemoteDataData).
    std::atomic<bool> analytic{true};
    std::atomic<bool> cloudMessage{true};
    std::atomic<bool> remoteConfig{true};
    // Atomic because the main thread may store a new expiry while a worker is reading it in
    // StartFetch.
    std::atomic<float> fetchExpireHours{0.0f};
    // A plain string has no protection of its own: changing it after the check has started would
    // race with the worker that subscribes to it.
    std::string topic;  // written once, before the dependency check starts
};

namespace {

using SharedPtr = std::shared_ptr<FirebaseManager::Shared>;

// Hands the event to the client unless analytics is off; the client's failure is logged.
void Record(FirebaseManager::Shared& shared, const std::string& name,
            const std::vector<hole::AnalyticsParameter>* parameters) {
    // Tested before the client is asked for, so an event sent while the check is out, or after it
    // failed, never reaches Analytics(). Such events are not kept for later.
    if (!shared.isFirebaseAnalyticInitSuccess.load()) return;
    try {
        // Null means an event without parameters. An empty list is not null and still takes the
        // call with two arguments.
        if (parameters)
            hole::Services::Analytics().LogEvent(name, *parameters);
        else
            hole::Services::Analytics().LogEvent(name);
    } catch (const std::exception& e) {
        hole::Log::Error("Logging the analytics event '" + name + "' failed: " + e.what());
    } catch (...) {
        // A client may throw anything; the caller must never see it.
        hole::Log::Error("Logging the analytics event '" + name + "' failed: unknown exception");
    }
}

// Main thread: one more app session, in the settings and in the user property.
void CountSession() {
    const int count = hole::Settings::GetInt(FirebaseManager::qelSession) + 1;
    // Saved before the client is told, so a client that throws cannot lose the session. With 4
    // stored, 5 is saved and the property is sent as the text "5".
    hole::Settings::SetInt(FirebaseManager::qelSession, count);
    try {
        hole::Services::Analytics().SetUserProperty(FirebaseManager::qelSession, std::to_string(count));
    } catch (const std::exception& e) {
        hole::Log::Error(std::string("Setting the session user property failed: ") + e.what());
    }
}

// Main thread: what a finished fetch reports. `failed` when the fetch task was cancelled or
// faulted.
void ReportFetch(bool failed) {
    // A cancelled or faulted task ends here: the client's fetch info is not read and nothing is
    // activated.
    if (failed) {
        Development::Log("RemoteConfig fetch failed.", LogType::Log);
        FirebaseManager::onRemoteConfigFetchComplete.Invoke(false);
        return;
    }
    Development::Log("RemoteConfig fetch completed successfully.", LogType::Log);
    hole::RemoteConfigClient& config = hole::Services::RemoteConfig();
    const hole::ConfigInfo info = config.Info();
    switch (info.LastFetchStatus) {
        case hole::FetchStatus::Pending:
            Development::Log("RemoteConfig Latest Fetch call still pending.", LogType::Log);
            break;
        case hole::FetchStatus::Failure:
            // Throttling is logged with the time it ends. A reason other than these two adds no
            // line.
            if (info.LastFetchFailureReason == hole::FetchFailureReason::Throttled) {
                Development::Log(
                    "RemoteConfig Fetch throttled until " + hole::FormatUtcTime(info.ThrottledEndTime),
                    LogType::Log);
            } else if (info.LastFetchFailureReason == hole::FetchFailureReason::Error) {
                Development::Log("RemoteConfig Fetch failed for unknown reason", LogType::Log);
            }
            break;
        case hole::FetchStatus::Success:
            // Must come before the event below, so that listeners calling the getters read the
            // values just fetched.
            config.ActivateFetched();
            Development::Log("RemoteConfig Remote data loaded and ready (last fetch time " +
                                 hole::FormatUtcTime(info.FetchTime) + ").",
                             LogType::Log);
            break;
    }
    // True here follows from the task having completed; the status in `info` decides only the log
    // line and the activation.
    FirebaseManager::onRemoteConfigFetchComplete.Invoke(true);
}

// Worker thread: the fetch task has finished.
void FetchRemoteComplete(const hole::Task<>& task) {
    // Starts as failed and is cleared in one branch only. Cancelled and faulted are tested first,
    // so IsCompleted counts only for a task that is neither.
    bool failed = true;
    if (task.IsCanceled()) {
        hole::Log::Message("RemoteConfig Fetch canceled.");
    } else if (task.IsFaulted()) {
        hole::Log::Message("RemoteConfig Fetch encountered an error.");
    } else if (task.IsCompleted()) {
        failed = false;
    }
    // The lambda copies just the flag, so the queued work depends on neither the task nor the
    // component.
    DoOnMainThread::QueueOnMainThread([failed] { ReportFetch(failed); });
}

// Any thread: starts a fetch with the shared cache expiry; the caller attaches FetchRemoteComplete.
hole::Task<> StartFetch(FirebaseManager::Shared& shared) {
    Development::Log("RemoteConfig Fetching data...", LogType::Log);
    // The duration's unit is 3600 seconds with a fractional count, so 0.5 means 30 minutes.
    const std::chrono::duration<double, std::ratio<3600>> expiry(shared.fetchExpireHours.load());
    return hole::Services::RemoteConfig().FetchAsync(expiry);
}

// Worker thread: the client can run; switch on the modules the flags allow.
void InitializeFirebase(const SharedPtr& shared) {
    hole::Log::Message("Tandrel InitializeFirebase");
    if (shared->analytic.load()) {
        hole::Services::Analytics().SetAnalyticsCollectionEnabled(true);
        // Set after collection is enabled and before the first event: Record would drop
        // "fb_analytics_initialize" if the flag were still false.
        shared->isFirebaseAnalyticInitSuccess.store(true);
        hole::Log::Message("Enabling analytics collection.");
        Record(*shared, "fb_analytics_initialize", nullptr);
        // Queued because this is a worker thread, and ahead of the ready callback, so the new
        // count is requested first.
        DoOnMainThread::QueueOnMainThread(CountSession);
    }
    if (shared->cloudMessage.load()) {
        // Not awaited: the subscription finishes on its own.
        hole::Services::Messaging().SubscribeAsync(shared->topic);
        Development::Log("Messaging initialized.", LogType::Log);
    }
    // Stays invalid when remote configuration is off, which is what the IsValid test at the end
    // looks for.
    hole::Task<> fetch;
    if (shared->remoteConfig.load()) {
        hole::RemoteConfigClient& config = hole::Services::RemoteConfig();
        // A local copy: the change below reaches the client only through SetSettings, which has to
        // come before the fetch starts.
        hole::ConfigSettings settings = config.Settings();
        settings.IsDeveloperMode = true;
        config.SetSettings(settings);
        fetch = StartFetch(*shared);
        Development::Log("RemoteConfig configured and ready!", LogType::Log);
    }
    // Reached only when the steps above did not throw. After a failed check or an exception this
    // callback is not queued, so listeners hear nothing rather than false.
    DoOnMainThread::QueueOnMainThread([] { FirebaseManager::onCheckFirebaseDependencyFinish.Invoke(true); });
    // Attached only now, so the fetch report is queued after the ready callback even when the
    // fetch finishes at once: the listeners set their defaults before the report reads them.
    if (fetch.IsValid()) fetch.ContinueWith(FetchRemoteComplete);
}

// One overload per alternative of EventValue. The one for bool matters: without it a bool would be
// promoted to an integer and read "1" instead of "True". LogEvent sends only bool, 32-bit integer
// and string values here, as it handles the other kinds itself.
std::string Text(const FirebaseManager::EventValue& value) {
    struct Visitor {
        std::string operator()(std::nullptr_t) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return hole::NumberText::Format(f); }
        std::string operator()(double d) const { return hole::NumberText::Format(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

// Members are initialised in the order of their declaration, and shared_ is declared before the
// two references, so the block exists when they bind to it. They stay bound to that block, so
// shared_ must not be pointed at another one later.
FirebaseManager::FirebaseManager()
    : shared_(std::make_shared<Shared>()),
      isFirebaseAnalyticInitSuccess(shared_->isFirebaseAnalyticInitSuccess),
      dependencyStatus(shared_->dependencyStatus) {}

void FirebaseManager::Init() {
    if (initCalled_) return;
    // Set before any work, so a second call returns at once, even if the first check failed or is
    // still running.
    initCalled_ = true;
    // The copies are taken once, before the check starts. Changing a flag or the topic after Init
    // does not reach the workers; the expiry is copied again by FetchRemoteDataData.
    shared_->analytic.store(enableFirebaseAnalytic);
    shared_->cloudMessage.store(enableFirebaseCloudMessage);
    shared_->remoteConfig.store(enableFirebaseRemoteConfig);
    shared_->fetchExpireHours.store(remoteConfigFetchTimeExpire);
    shared_->topic = topic;
    // The continuation captures this copy instead of `this`, which keeps the block alive for as
    // long as the worker needs it.
    SharedPtr shared = shared_;
    hole::Services::Analytics().CheckAndFixDependenciesAsync().ContinueWith(
        [shared](const hole::Task<hole::DependencyStatus>& task) {
            // A check that could not answer counts as unavailable.
            const hole::DependencyStatus status =
                task.IsCompletedSuccessfully() ? task.Result() : hole::DependencyStatus::UnavailableOther;
            // Stored before the branch, so dependencyStatus also shows the reason when the client
            // cannot run.
            shared->dependencyStatus.store(status);
            if (status != hole::DependencyStatus::Available) {
                hole::Log::Error("Could not resolve all dependencies of the analytics client: " +
                                 std::to_string(static_cast<int>(status)));
                return;
            }
            // ContinueWith would keep an escaping failure in a task nobody reads: say it here.
            try {
                InitializeFirebase(shared);
            } catch (const std::exception& e) {
                hole::Log::Error(std::string("Starting the analytics client's modules failed: ") + e.what());
            }
        });
}

void FirebaseManager::FetchRemoteDataData(bool /*isTest*/) {
    shared_->fetchExpireHours.store(remoteConfigFetchTimeExpire);
    // There is no ready callback to wait for here, so the report is attached at once.
    StartFetch(*shared_).ContinueWith(FetchRemoteComplete);
}

void FirebaseManager::LogEvent(const std::string& eventName) {
    Record(*shared_, ValidateFirebaseName(eventName), nullptr);
}

void FirebaseManager::LogEvent(const std::string& eventName,
                               const std::vector<hole::AnalyticsParameter>& parameters) {
    Record(*shared_, ValidateFirebaseName(eventName), &parameters);
}

// Turns the dictionary into the client's typed parameters. For example, "level-id" with the 64-bit
// integer 3 becomes the integer parameter "level_id" = 3, while a 32-bit 3 is sent as the text
// "3".
void FirebaseManager::LogEvent(const std::string& eventName, const EventParameters& para) {
    const std::string name = ValidateFirebaseName(eventName);
    if (para.empty()) {
        Record(*shared_, name, nullptr);
        return;
    }
    std::vector<hole::AnalyticsParameter> parameters;
    parameters.reserve(para.size());
    for (const auto& [key, value] : para) {
        // Two keys can become equal once cleaned: "a b" and "a-b" both give "a_b". They are not
        // merged, so both parameters are passed on.
        const std::string cleaned = ValidateFirebaseName(key);
        // When all entries are null the list stays empty, and the event goes out with that empty
        // list.
        if (std::holds_alternative<std::nullptr_t>(value)) continue;
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            parameters.emplace_back(cleaned, *whole);
        } else if (const auto* single = std::get_if<float>(&value)) {
            // Widening keeps the float's exact value, so 0.1f arrives as about 0.100000001.
            parameters.emplace_back(cleaned, static_cast<double>(*single));
        } else if (const auto* real = std::get_if<double>(&value)) {
            parameters.emplace_back(cleaned, *real);
        } else {
            parameters.emplace_back(cleaned, Text(value));
        }
    }
    Record(*shared_, name, &parameters);
}

// Works on its own copy, byte by byte, so the length stays the same and multi-byte UTF-8
// characters are untouched. "level up-2" becomes "level_up_2".
std::string FirebaseManager::ValidateFirebaseName(std::string inputStr) {
    for (char& c : inputStr) {
        if (c == ' ' || c == '-') c = '_';
    }
    return inputStr;
}

int FirebaseManager::GetIntValueRemoteConfig(const std::string& name) const {
    // Keeps the low 32 bits without a range check, so 4294967297 reads as 1.
    return static_cast<std::int32_t>(hole::Services::RemoteConfig().GetValue(name).LongValue());
}

float FirebaseManager::GetFloatValueRemoteConfig(const std::string& name) const {
    // A float holds about seven significant digits, so 16777217 reads as 16777216.
    return static_cast<float>(hole::Services::RemoteConfig().GetValue(name).DoubleValue());
}

std::string FirebaseManager::GetStringValueRemoteConfig(const std::string& name) const {
    return hole::Services::RemoteConfig().GetValue(name).StringValue();
}

bool FirebaseManager::GetBoolValueRemoteConfig(const std::string& name) const {
    return hole::Services::RemoteConfig().GetValue(name).BooleanValue();
}

void FirebaseManager::DisplayAllKeys() const {
    Development::Log("RemoteConfig Current Keys:", LogType::Log);
    for (const std::string& key : hole::Services::RemoteConfig().Keys())
        Development::Log("    RemoteConfig Key: " + key, LogType::Log);
}

void FirebaseManager::OnMessageReceived(const hole::Message& e) {
    // A message may carry data without a notification, so the title and body are read only when
    // one is present.
    if (e.Notification) {
        hole::Log::Message("title: " + e.Notification->Title);
        hole::Log::Message("body: " + e.Notification->Body);
    }
    if (!e.From.empty()) hole::Log::Message("from: " + e.From);
    if (!e.Link.empty()) hole::Log::Message("link: " + e.Link);
    if (!e.Data.empty()) {
        hole::Log::Message("data:");
        for (const auto& [key, value] : e.Data) hole::Log::Message("  " + key + ": " + value);
    }
}

void FirebaseManager::OnTokenReceived(const std::string& /*token*/) {
    hole::Log::Message("Received a messaging registration token.");
}

void FirebaseManager::OnEnable() {
    hole::MessagingClient& messaging = hole::Services::Messaging();
    messaging.SetTokenRegistrationOnInitEnabled(true);
    // Drops handlers left from an earlier enable. Without this, a second OnEnable would overwrite
    // their ids, leaving them registered with no way to remove them.
    RemoveMessagingHandlers();
    // Both handlers are static functions, so the client holds no pointer to this component.
    messageHandler_ = messaging.AddMessageReceived(&FirebaseManager::OnMessageReceived);
    tokenHandler_ = messaging.AddTokenReceived(&FirebaseManager::OnTokenReceived);
}

void FirebaseManager::OnDisable() {
    RemoveMessagingHandlers();
}

void FirebaseManager::OnDestroy() {
    // After OnDisable the ids are already 0, so this call then does nothing.
    if (enableFirebaseCloudMessage) RemoveMessagingHandlers();
}

void FirebaseManager::RemoveMessagingHandlers() {
    // An id of 0 means that no handler is registered. With both at 0 the messaging client is not
    // even asked for, which makes repeated removal harmless.
    if (!messageHandler_ && !tokenHandler_) return;
    hole::MessagingClient& messaging = hole::Services::Messaging();
    if (messageHandler_) messaging.RemoveMessageReceived(messageHandler_);
    if (tokenHandler_) messaging.RemoveTokenReceived(tokenHandler_);
    // Cleared so that a later call cannot remove the same ids twice.
    messageHandler_ = tokenHandler_ = 0;
}

// Registers the fields set from scene data. The quoted names identify them there, so renaming one
// would separate it from values already stored. Runtime state such as initCalled_ and the handler
// ids is left out.
void FirebaseManager::Reflect(hole::TypeBuilder<FirebaseManager>& t) {
    t.Field("enableFirebaseAnalytic", &FirebaseManager::enableFirebaseAnalytic)
        .Field("enableFirebaseCloudMessage", &FirebaseManager::enableFirebaseCloudMessage)
        .Field("enableFirebaseRemoteConfig", &FirebaseManager::enableFirebaseRemoteConfig)
        .Field("remoteConfigFetchTimeExpire", &FirebaseManager::remoteConfigFetchTimeExpire)
        .Field("topic", &FirebaseManager::topic);
}

}  // namespace Tandrel::Utils
