#pragma once
// DrawCubes: binds its toggle widget to the cube brush: when it first becomes active it registers Call on the
// toggle's value-changed notification.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class DrawCubes : public hole::Component {
public:
    void Start() override;
    void Call(bool state);

    static void Reflect(hole::TypeBuilder<DrawCubes>& t);
};
