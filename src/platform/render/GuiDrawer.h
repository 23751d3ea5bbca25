#pragma once
// Draws Dear ImGui's finished frame in fewer draw calls than the library's own OpenGL backend. The
// backend makes one draw call per command, and a command per texture change: a HUD that lays text
// (the font texture) over images (their own textures) changes texture at every widget, and a
// software driver pays tens of thousands of instructions per draw call on the main thread. Here the
// consecutive commands under one clip rectangle are drawn as one, with up to kTextureSlots textures
// bound at once and each vertex carrying which of them it samples. Order is kept, so the picture is
// the backend's: the same projection, blending, clipping and texture filtering.
//
// The library's backend still makes the font texture and starts each frame; this only draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GlShader.h"

struct ImDrawData;
struct ImDrawList;

namespace hole {

class GuiDrawer {
public:
    static constexpr int kTextureSlots = 8;

    GuiDrawer() = default;
    ~GuiDrawer();
    GuiDrawer(const GuiDrawer&) = delete;
    GuiDrawer& operator=(const GuiDrawer&) = delete;

    // Builds the program and buffers in the current GL context; false with the reason in `error`.
    bool Create(std::string* error);
    bool created() const { return program_.id() != 0; }
    // Draws `data` into the bound framebuffer, which is the display's size times its framebuffer
    // scale. Returns the draw calls it made. Leaves blending, depth test and scissor as the scene
    // pass expects them: blending and scissor off, depth test on.
    int Draw(const ImDrawData& data);

private:
    // Consecutive commands drawn by one call (or one callback command).
    struct Run {
        int firstCommand = 0;
        bool callback = false;
        int textureCount = 0;
        void* textures[kTextureSlots] = {};
        unsigned indexCount = 0;
    };
    // Groups the list's commands into runs_ and writes each vertex's texture slot into slots_;
    // false when two commands share a vertex with different textures (then: one texture per run).
    bool GroupCommands(const ImDrawList& list, int slotsPerRun);
    void SetUpState(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

    GlProgram program_;
    int projectionUniform_ = -1;
    unsigned vao_ = 0, vertexBuffer_ = 0, slotBuffer_ = 0, indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0, slotCapacity_ = 0, indexCapacity_ = 0;
    std::vector<Run> runs_;
    std::vector<std::uint8_t> slots_;
};

}  // namespace hole
