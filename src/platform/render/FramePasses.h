#pragma once
// The parts of a frame both renderers share: gathering the scene's draws from the main camera, the
// overlay switch (F1) and the gizmo pass.

#include "platform/render/DrawList.h"
#include "platform/render/RenderView.h"

namespace hole {

class Camera;

// What one frame drew (or, for the null renderer, would have drawn).
struct RenderStats {
    int drawCalls = 0;  // scene batches, gizmo lines and GUI draw commands
    int sceneBatches = 0;
    int instances = 0;  // objects drawn through instanced batches
    int renderers = 0;  // renderers that added draws
    int gizmoLines = 0;
};

// Fills `list` with what the main camera sees; returns the camera (nullptr: none, list empty).
Camera* GatherScene(DrawList& list, RenderView& view);
// F1 switches overlays on and off.
void HandleOverlayKey();
// Calls OnDrawGizmos on every active component while overlays are on, then OnDrawGizmosSelected on
// the components of the selected object.
void RunGizmoPass();

}  // namespace hole
