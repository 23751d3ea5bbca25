#pragma once
// The OpenGL renderer: draws the frame from the main camera straight into the window, the UI and the
// GUI pass over it, and shows it.
//
// Per frame: clear to the camera's background; hole openings write the stencil only; the batches
// follow in render-queue order (ground-marked batches only where the stencil is still 0, so the
// ground leaves the hole's opening open and objects below it stay visible); transparent batches
// blend far to near without writing depth; gizmo lines (overlays on); then the canvases' widgets and
// the GUI pass through Dear ImGui (the mouse cursor it asks for is set only when it changes, see
// GuiCursor). Repeated mesh and material pairs draw as one instanced call
// (glDrawElementsInstanced with a per-instance matrix, normal matrix and colour). What a frame
// draws is kept until the next one, so SaveScreenshot draws the frame last shown again into an
// off-screen target (made on the first screenshot) and reads it there, any time before the next
// frame: the window's own buffer cannot be read once shown, and a copy of every frame would cost
// every frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePasses.h"
#include "platform/render/GlShader.h"
#include "platform/render/GuiCursor.h"
#include "platform/render/GuiDrawer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderView.h"
#include "platform/ui/GuiContext.h"

namespace hole {

class Window;
class Texture;

class Renderer : public EngineSystem {
public:
    // The window must be open and outlive the renderer.
    explicit Renderer(Window& window);
    ~Renderer() override;

    // False (with `error`) when the GL resources could not be made; the renderer then draws nothing.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void Render() override;

    // Writes the last drawn frame to a PNG file. False (logged) when it cannot.
    bool SaveScreenshot(const std::string& path);
    // Whether Render presents the frame (swaps the window); tests that only read pixels turn it off.
    void SetPresent(bool present) { present_ = present; }

    const RenderStats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }

    // The GL texture of an image (uploaded on first use and again after it changes).
    unsigned TextureId(const Texture& texture);

private:
    // What the last frame drew, beside the draw list: drawn again for a screenshot.
    struct ShownFrame {
        int width = 1, height = 1;
        RenderView view;
        bool hasCamera = false;
        Color background = Color::Black();
        struct Lights {
            Color ambient = Color::Black();
            int count = 0;
            float directions[Light::kMaxLights * 3] = {};
            float colours[Light::kMaxLights * 3] = {};
        } lights;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };

    bool CreateResources();
    void EnsureTarget(int width, int height);
    GpuMesh& MeshFor(const Mesh& mesh);
    void SetupVertexArray(unsigned vao, unsigned vbo, unsigned ebo);
    void DrawBatches();
    void DrawGizmos();
    // The scene's lights as the frame draws them.
    static void GatherLights(ShownFrame::Lights& lights);
    // Draws the frame last gathered into `target` (0: the window).
    void DrawFrame(unsigned target);
    // The GUI frame: runs the canvases' and tools' GUI code and hands ImGui the frame's keys.
    void RunGui();
    void DrawGuiData();
    void PurgeUnused();

    Window& window_;
    GuiContext gui_;
    bool guiBackends_ = false;
    std::unique_ptr<GuiCursor> cursor_;  // with the GUI's backends
    GuiDrawer guiDrawer_;  // draws the GUI's frame (the library's backend only when it cannot be made)
    // ImGui reads a key as held or not once a frame, so a press released within one frame would be
    // lost: such a release is handed to ImGui after the frame instead (SDL scan and key codes).
    std::vector<std::pair<int, int>> deferredKeyUps_;
    std::vector<int> pressedThisFrame_;
    bool ok_ = false;
    bool present_ = true;
    std::string error_;
    GlProgram program_;
    int uViewProjection_ = -1, uTexture_ = -1, uLit_ = -1, uAmbient_ = -1, uLightCount_ = -1, uLightDir_ = -1,
        uLightColor_ = -1;
    unsigned instanceBuffer_ = 0;
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicEbo_ = 0;
    // Bytes of storage the stream buffers have now; they grow, and are filled in place.
    std::size_t instanceCapacity_ = 0, dynamicVboCapacity_ = 0, dynamicEboCapacity_ = 0;
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthStencilBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    ShownFrame shown_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::uint64_t frame_ = 0;
    DrawList list_;
    RenderStats stats_;
};

}  // namespace hole
