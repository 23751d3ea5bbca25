#pragma once
// Registers the component types of the tuning panel and its switches.

namespace hole {
class TypeRegistry;
}

void RegisterDebugTypes(hole::TypeRegistry& registry);
