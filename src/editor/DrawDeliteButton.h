#pragma once
// DrawDeliteButton: binds its toggle widget to the erase brush: when it first becomes active it registers
// Call on the toggle's value-changed notification.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class DrawDeliteButton : public hole::Component {
public:
    void Start() override;
    void Call(bool value);

    static void Reflect(hole::TypeBuilder<DrawDeliteButton>& t);
};
