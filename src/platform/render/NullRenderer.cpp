/*
 * Runs the gathering, gizmo and GUI passes in the order a drawn frame needs them, then fills the
 * statistics from what they left behind.
 */
#include "platform/render/NullRenderer.h"

#include "platform/core/Time.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Renderable.h"

namespace hole {

NullRenderer::NullRenderer() = default;

void NullRenderer::Render() {
    HandleOverlayKey();
    RenderView view;
    GatherScene(list_, view);
    RunGizmoPass();
    gui_.RunFrame(Time::unscaledDeltaTime(), false, nullptr);

    stats_ = {};
    stats_.sceneBatches = static_cast<int>(list_.batches().size());
    // The gizmo lines together count as one call: 12 batches and some lines give 13. GUI draws are
    // not counted.
    stats_.drawCalls = stats_.sceneBatches + (Gizmos::lines().empty() ? 0 : 1);
    for (const DrawBatch& batch : list_.batches())
        stats_.instances += static_cast<int>(batch.instances.size());
    stats_.renderers = static_cast<int>(list_.itemCount());
    stats_.gizmoLines = static_cast<int>(Gizmos::lines().size());
}

}  // namespace hole
