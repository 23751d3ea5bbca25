#pragma once
// Registers the component types of the cross-promotion package.

namespace hole {
class TypeRegistry;
}

void RegisterCrossPromotionTypes(hole::TypeRegistry& registry);
