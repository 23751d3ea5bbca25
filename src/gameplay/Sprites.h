#pragma once
// Sprites: holds the template of the dot that enemy paths lay along their course. It sits on the game
// manager's object, which hands it to the path renderers.

#include "platform/assets/Template.h"
#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class Sprites : public hole::Component {
public:
    // The dot's template (a sprite object).
    hole::TemplateRef RoundSprite;

    static void Reflect(hole::TypeBuilder<Sprites>& t);
};
