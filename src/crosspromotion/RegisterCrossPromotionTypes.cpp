#include "crosspromotion/RegisterCrossPromotionTypes.h"

#include "crosspromotion/InHouseCrossPromotionHelper.h"
#include "crosspromotion/InHouseEventCallback.h"
#include "platform/assets/TypeRegistry.h"

void RegisterCrossPromotionTypes(hole::TypeRegistry& registry) {
    using namespace Tandrel::CrossPromotion;
    // Simple names: the singleton lookup names created objects "[@" + this name + "]".
    registry.Register<InHouseCrossPromotionHelper>("InHouseCrossPromotionHelper");
    registry.Register<InHouseEventCallback>("InHouseEventCallback");
}
