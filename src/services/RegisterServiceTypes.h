#pragma once
// Registers the component types of the publisher services.

namespace hole {
class TypeRegistry;
}

void RegisterServiceTypes(hole::TypeRegistry& registry);
