#pragma once
// UndoButton: marks the editor's undo button (its click is bound to UndoHandler.UndoLastEvent in
// the scene); it has no fields and no behaviour of its own.

#include "platform/core/Component.h"

class UndoButton : public hole::Component {};
