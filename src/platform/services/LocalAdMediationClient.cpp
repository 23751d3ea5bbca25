/*
 * Simulates an interstitial ad with a small state machine driven by Pump. The calls change the
 * state at once but only queue their events; Pump raises them, so listeners run inside Pump and
 * not inside the call that caused the event. One timer serves both loading and showing and
 * restarts at each of these steps. Init may come after a load has been requested, since its result
 * is checked only when the load time has passed.
 */
#include "platform/services/LocalAdMediationClient.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace hole {

LocalAdMediationClient::LocalAdMediationClient(AdMediationOptions options) : options_(std::move(options)) {}

void LocalAdMediationClient::Init(std::string_view appKey, const std::vector<std::string>& adUnits) {
    if (initialized_) {
        // A game starts the client again with every scene that shows ads: the same set-up again is
        // routine; a different one is ignored too, but is worth a warning.
        if (appKey == appKey_ && adUnits == adUnits_)
            Log::Message("ad mediation: already initialised");
        else
            Log::Warning(
                "ad mediation: already initialised with another app key or ad units; second Init ignored");
        return;
    }
    if (appKey.empty()) Log::Warning("ad mediation: initialised without an app key");
    initialized_ = true;
    appKey_ = appKey;
    adUnits_ = adUnits;
    hasInterstitialUnit_ = std::find(adUnits.begin(), adUnits.end(), "interstitial") != adUnits.end();
}

void LocalAdMediationClient::OnApplicationPause(bool isPaused) {
    paused_ = isPaused;
}

void LocalAdMediationClient::LoadInterstitial() {
    // A load under way or an ad already loaded makes the request a no-op, so repeated calls
    // neither restart the timer nor raise a second event.
    if (state_ == InterstitialState::Loading || state_ == InterstitialState::Ready) return;
    if (state_ == InterstitialState::Showing) {
        loadAfterClose_ = true;
        return;
    }
    state_ = InterstitialState::Loading;
    timer_ = 0.0;
}

void LocalAdMediationClient::ShowInterstitial(std::string_view placement) {
    if (state_ != InterstitialState::Ready) {
        // The lambda below keeps its own copy of this error, as it runs after this method has
        // returned.
        const AdError error{
            state_ == InterstitialState::Showing ? ErrorShowing : ErrorNotReady,
            state_ == InterstitialState::Showing ? "an interstitial is showing" : "no interstitial loaded"};
        Log::Warning("ad mediation: interstitial '" + std::string(placement) +
                     "' not shown: " + error.Description);
        Queue([this, error] { InterstitialAdShowFailed.Invoke(error); });
        return;
    }
    state_ = InterstitialState::Showing;
    timer_ = 0.0;
    placement_ = placement;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["ad_unit"] = "interstitial";
    try {
        // The store is optional, and a failure to record is only logged: the interstitial is
        // already in the Showing state and its events must still follow.
        if (options_.store) options_.store->Record(ClientName, "impression", placement_, params);
    } catch (const std::exception& e) {
        Log::Error(std::string("ad mediation: impression not recorded: ") + e.what());
    }
    Queue([this] { InterstitialAdOpened.Invoke(); });
    Queue([this] { InterstitialAdShowSucceeded.Invoke(); });
}

void LocalAdMediationClient::CloseInterstitial() {
    if (state_ != InterstitialState::Showing) return;
    // A load requested during the show starts here with a fresh timer, so the state is already
    // Loading when the Closed listeners run. A listener that then calls LoadInterstitial changes
    // nothing.
    state_ = loadAfterClose_ ? InterstitialState::Loading : InterstitialState::Empty;
    loadAfterClose_ = false;
    timer_ = 0.0;
    placement_.clear();
    Queue([this] { InterstitialAdClosed.Invoke(); });
}

void LocalAdMediationClient::FailLoad(int code, std::string description) {
    const AdError error{code, std::move(description)};
    Queue([this, error] { InterstitialAdLoadFailed.Invoke(error); });
}

void LocalAdMediationClient::Pump(float dt) {
    // Events queued since the last Pump go out before time advances; the second call at the end
    // raises those this step causes, in the same Pump. Both run while paused too, as a pause stops
    // only the timer.
    RaisePending();
    if (!paused_ && dt > 0.0f) {
        timer_ += dt;
        // With the default loadTime of 0.5 and steps of 0.2 seconds, the timer reads 0.2, 0.4, 0.6
        // and the load ends on the third Pump.
        if (state_ == InterstitialState::Loading && timer_ >= options_.loadTime) {
            if (!initialized_) {
                // The state changes before the failure is queued, so a listener that asks for a
                // new load from the event is accepted.
                state_ = InterstitialState::Empty;
                FailLoad(ErrorNotInitialized, "not initialised");
            } else if (!hasInterstitialUnit_) {
                state_ = InterstitialState::Empty;
                FailLoad(ErrorNoAdUnit, "no interstitial ad unit");
            } else if (options_.loadFails) {
                state_ = InterstitialState::Empty;
                FailLoad(ErrorNoFill, "no fill");
            } else {
                state_ = InterstitialState::Ready;
                Queue([this] { InterstitialAdReady.Invoke(); });
            }
        } else if (state_ == InterstitialState::Showing && timer_ >= options_.showDuration) {
            CloseInterstitial();
        }
    }
    RaisePending();
}

void LocalAdMediationClient::RaisePending() {
    // A listener may call back into the client (a reload on close); what it queues runs in this pass.
    while (!pending_.empty()) {
        // The event leaves the queue before it runs, because a listener may queue more or call
        // Pump again; left in place, it could be raised twice.
        auto raise = std::move(pending_.front());
        pending_.pop_front();
        raise();
    }
}

}  // namespace hole
