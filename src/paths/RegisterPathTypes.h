#pragma once
// Registers the component types of the path model and its users.

namespace hole {
class TypeRegistry;
}

void RegisterPathTypes(hole::TypeRegistry& registry);
