#pragma once
// WaterChunk: marks a chunk as water. No fields and no behaviour; designers' tools may look for it.

#include "platform/core/Component.h"

class WaterChunk : public hole::Component {};
