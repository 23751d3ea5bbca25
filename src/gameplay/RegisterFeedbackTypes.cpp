/*
 * Gives the type registry a text name for each of ten components, with no other work or state
 * here. Each name matches its class today, but it is a separate string.
 */
#include "gameplay/RegisterFeedbackTypes.h"

#include "gameplay/AdditionalGravity.h"
#include "gameplay/EffectUp.h"
#include "gameplay/FollowPosition.h"
#include "gameplay/HandAnimation.h"
#include "gameplay/HideOnPlay.h"
#include "gameplay/RenderQ.h"
#include "gameplay/Rolling.h"
#include "gameplay/Sprites.h"
#include "gameplay/VibrationManager.h"
#include "gameplay/WastedAnimation.h"
#include "platform/assets/TypeRegistry.h"

// Renaming a class leaves its string untouched, so anything that looks the type up by name depends
// on the text here, not on the C++ identifier.
void RegisterFeedbackTypes(hole::TypeRegistry& registry) {
    registry.Register<VibrationManager>("VibrationManager");
    registry.Register<WastedAnimation>("WastedAnimation");
    registry.Register<HandAnimation>("HandAnimation");
    registry.Register<EffectUp>("EffectUp");
    registry.Register<RenderQ>("RenderQ");
    registry.Register<Rolling>("Rolling");
    registry.Register<FollowPosition>("FollowPosition");
    registry.Register<HideOnPlay>("HideOnPlay");
    registry.Register<AdditionalGravity>("AdditionalGravity");
    registry.Register<Sprites>("Sprites");
}
