#pragma once
// The renderer of headless runs: no window, no GL. Every frame it still gathers and batches the
// scene's draws (so stats and renderers' code run), runs the gizmo pass and the GUI pass (UI layout,
// OnGUI and its events work with injected input); nothing is drawn.

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePasses.h"
#include "platform/ui/GuiContext.h"

namespace hole {

class NullRenderer : public EngineSystem {
public:
    NullRenderer();
    void Render() override;

    const RenderStats& stats() const { return stats_; }
    // The last frame's batches.
    const DrawList& drawList() const { return list_; }

private:
    GuiContext gui_;
    DrawList list_;
    RenderStats stats_;
};

}  // namespace hole
