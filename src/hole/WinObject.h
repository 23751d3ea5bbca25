#pragma once
// WinObject: marks the object whose swallowing wins the level. It has no fields and no behaviour; the
// hole's shredder looks for it on what it consumes.

#include "platform/core/Component.h"

class WinObject : public hole::Component {};
