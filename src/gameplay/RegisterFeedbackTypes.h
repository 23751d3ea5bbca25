#pragma once
// Registers the feedback and scene-utility components of the gameplay core (vibration, fail screen,
// tutorial hand, floating text, render order, spin, follow, hide on play, the dot template holder).

namespace hole {
class TypeRegistry;
}

void RegisterFeedbackTypes(hole::TypeRegistry& registry);
