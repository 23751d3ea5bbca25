#pragma once
// Registers the components of the hole and of the swallowable objects: the catch volume, the
// shredder, the ring, blocks, pick-ups, danger and win markers, the spawner and the joint connector.

namespace hole {
class TypeRegistry;
}

void RegisterHoleTypes(hole::TypeRegistry& registry);
