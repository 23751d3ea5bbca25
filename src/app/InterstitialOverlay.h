#pragma once
// Draws the embedded ad-mediation client's interstitial: while it is showing, a full-screen card
// with a close button covers the game, the way a phone's advert does.

#include "platform/core/Component.h"

namespace hole_app {

class InterstitialOverlay : public hole::Component {
public:
    void OnGUI() override;
};

// Creates the overlay's object once; it survives scene loads.
void InstallInterstitialOverlay();

}  // namespace hole_app
