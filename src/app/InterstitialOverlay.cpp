/*
 * Covers the screen with a card while the ad client reports an interstitial, and lets a button
 * close it. The component keeps no state: it asks the client on each OnGUI call, so the card goes
 * once the client stops showing.
 */
#include "app/InterstitialOverlay.h"

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/services/LocalAdMediationClient.h"
#include "platform/services/Services.h"
#include "platform/ui/GuiLayout.h"

namespace hole_app {

void InterstitialOverlay::OnGUI() {
    hole::AdMediationClient& ads = hole::Services::AdMediation();
    // Leaves before the first Begin call, so the layout groups stay paired.
    if (!ads.IsShowingInterstitial()) return;
    using hole::GuiLayout;
    const float width = static_cast<float>(hole::Screen::width());
    const float height = static_cast<float>(hole::Screen::height());
    GuiLayout::BeginArea({0.0f, 0.0f, width, height});
    GuiLayout::BeginVertical(hole::GuiStyle{{0.06f, 0.07f, 0.12f, 0.96f}, hole::Color::White()},
                             {GuiLayout::Width(width), GuiLayout::Height(height)});
    GuiLayout::FlexibleSpace();
    GuiLayout::BeginHorizontal();
    GuiLayout::FlexibleSpace();
    GuiLayout::Label("Advertisement");
    GuiLayout::FlexibleSpace();
    GuiLayout::EndHorizontal();
    GuiLayout::Space(height * 0.04f);
    GuiLayout::BeginHorizontal();
    GuiLayout::FlexibleSpace();
    if (GuiLayout::Button("Close", {GuiLayout::Width(width * 0.4f), GuiLayout::Height(height * 0.06f)})) {
        // Closing is a call of the local client, hence the cast; for another client the press does
        // nothing here. There is no early return, as the groups below must still be ended.
        if (auto* local = dynamic_cast<hole::LocalAdMediationClient*>(&ads)) local->CloseInterstitial();
    }
    GuiLayout::FlexibleSpace();
    GuiLayout::EndHorizontal();
    GuiLayout::FlexibleSpace();
    GuiLayout::EndVertical();
    GuiLayout::EndArea();
}

void InstallInterstitialOverlay() {
    hole::Engine& engine = hole::Engine::Get();
    hole::SceneObject* object = engine.CreateObject("[Interstitial Overlay]");
    object->AddComponent<InterstitialOverlay>();
    engine.DontDestroyOnLoad(object);
}

}  // namespace hole_app
