/*
 * Registers the fields shared by graphics under their reflected names.
 */
#include "platform/ui/Graphic.h"

namespace hole {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace hole
