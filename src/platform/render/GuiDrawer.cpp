/*
 * Draws ImGui's output with fewer GL calls by letting one call sample up to eight textures. For
 * each draw list, GroupCommands gathers neighbouring commands into runs_ and notes the texture
 * slot of each vertex in slots_. Draw then uploads vertices, slots and indices, binds a run's
 * textures to the units of the same numbers and issues one call for the run. Create has to succeed
 * first, since Draw does nothing without a program.
 */
#include "platform/render/GuiDrawer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <string>

#include "platform/render/GlStream.h"

namespace hole {
namespace {

constexpr GLuint kPosition = 0, kUv = 1, kColor = 2, kSlot = 3;
// Marks a vertex that no command has used yet; real slots stop at 7.
constexpr std::uint8_t kNoSlot = 0xFF;

// The slot is flat, as GLSL requires for integers passed to the fragment stage; GroupCommands
// gives all vertices of a triangle the same one.
const char* const kVertexShader = R"(precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uint aSlot;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out uint vSlot;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSlot = aSlot;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The gradients are taken where every fragment of the quad runs them, so a mipmapped image picks
// the level it would with a plain texture() call.
const char* const kFragmentShader = R"(precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in uint vSlot;
uniform sampler2D uTextures[8];
out vec4 fragColor;
void main() {
    vec2 dx = dFdx(vUv);
    vec2 dy = dFdy(vUv);
    vec4 texel;
    switch (vSlot) {
        case 0u: texel = textureGrad(uTextures[0], vUv, dx, dy); break;
        case 1u: texel = textureGrad(uTextures[1], vUv, dx, dy); break;
        case 2u: texel = textureGrad(uTextures[2], vUv, dx, dy); break;
        case 3u: texel = textureGrad(uTextures[3], vUv, dx, dy); break;
        case 4u: texel = textureGrad(uTextures[4], vUv, dx, dy); break;
        case 5u: texel = textureGrad(uTextures[5], vUv, dx, dy); break;
        case 6u: texel = textureGrad(uTextures[6], vUv, dx, dy); break;
        default: texel = textureGrad(uTextures[7], vUv, dx, dy); break;
    }
    fragColor = vColor * texel;
}
)";
static_assert(GuiDrawer::kTextureSlots == 8, "the fragment shader samples eight textures");

// A call has one scissor rectangle, so only commands with equal clips can share it.
bool SameClip(const ImDrawCmd& a, const ImDrawCmd& b) {
    return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z &&
           a.ClipRect.w == b.ClipRect.w;
}

GLuint TextureName(void* id) {
    // The id carries a GL name in a pointer; uintptr_t comes between because a pointer cannot be
    // cast straight to a narrower integer.
    return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id));
}

}  // namespace

GuiDrawer::~GuiDrawer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    const GLuint buffers[] = {vertexBuffer_, slotBuffer_, indexBuffer_};
    for (GLuint buffer : buffers)
        if (buffer) glDeleteBuffers(1, &buffer);
}

bool GuiDrawer::Create(std::string* error) {
    if (!program_.Build(kVertexShader, kFragmentShader, false, error)) return false;
    projectionUniform_ = program_.Uniform("uProjection");
    glUseProgram(program_.id());
    // glUniform1i acts on the program in use. Slot n reads texture unit n, and the program
    // remembers this, so Draw only has to bind textures.
    for (int slot = 0; slot < kTextureSlots; ++slot)
        glUniform1i(program_.Uniform(("uTextures[" + std::to_string(slot) + "]").c_str()), slot);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &slotBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the call, so position, UV and colour have
    // to be set before slotBuffer_ is bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
    glEnableVertexAttribArray(kSlot);
    glVertexAttribIPointer(kSlot, 1, GL_UNSIGNED_BYTE, 1, nullptr);
    // The vertex array remembers the index buffer, so this bind has to come before the array is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Cuts the list into runs that one call each can draw. Textures A, B, A with 6, 12 and 6 adjoining
// indices and equal clips become one run of 24 indices with slots 0, 1, 0. Returns false when a
// vertex would need two slots; runs_ and slots_ are then incomplete and need another call. With
// slotsPerRun 1 the only slot is 0, so that cannot happen.
bool GuiDrawer::GroupCommands(const ImDrawList& list, int slotsPerRun) {
    runs_.clear();
    slots_.assign(static_cast<std::size_t>(list.VtxBuffer.Size), kNoSlot);
    const int count = list.CmdBuffer.Size;
    int c = 0;
    while (c < count) {
        const ImDrawCmd& first = list.CmdBuffer[c];
        Run run;
        run.firstCommand = c;
        // A callback is a run by itself, so it keeps its place between the draws around it.
        if (first.UserCallback) {
            run.callback = true;
            ++c;
            runs_.push_back(run);
            continue;
        }
        int end = c;
        while (end < count) {
            const ImDrawCmd& command = list.CmdBuffer[end];
            if (command.UserCallback || !SameClip(command, first) || command.VtxOffset != first.VtxOffset)
                break;
            // One call draws one range of the index buffer.
            if (end > c && command.IdxOffset != first.IdxOffset + run.indexCount) break;
            int slot = 0;
            while (slot < run.textureCount && run.textures[slot] != command.TextureId) ++slot;
            if (slot == run.textureCount) {
                // With eight slots a ninth texture ends the run and becomes slot 0 of the next. A
                // run's first command finds a free slot, so the outer loop advances.
                if (run.textureCount == slotsPerRun) break;
                run.textures[run.textureCount++] = command.TextureId;
            }
            const ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                // Indices count from VtxOffset: offset 1000 and index 5 mean vertex 1005. slots_
                // covers the whole list, so a clash with an earlier run counts too.
                std::uint8_t& vertexSlot = slots_[command.VtxOffset + indices[i]];
                if (vertexSlot != kNoSlot && vertexSlot != slot) return false;
                vertexSlot = static_cast<std::uint8_t>(slot);
            }
            run.indexCount += command.ElemCount;
            ++end;
        }
        runs_.push_back(run);
        c = end;
    }
    return true;
}

void GuiDrawer::SetUpState(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The source alpha is taken whole so that the target's alpha adds up as coverage: 0.5 over 0
    // gives 0.5, not 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    const float left = data.DisplayPos.x, right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. For a display of 800 x 600 at the origin, x from 0 to 800
    // maps to -1 to 1, and y from 0 to 600 maps to 1 to -1.
    const float projection[16] = {2.0f / (right - left),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  2.0f / (top - bottom),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  -1.0f,
                                  0.0f,
                                  (right + left) / (left - right),
                                  (top + bottom) / (bottom - top),
                                  0.0f,
                                  1.0f};
    glUseProgram(program_.id());
    glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection);
    glBindVertexArray(vao_);
}

int GuiDrawer::Draw(const ImDrawData& data) {
    const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    // Leaving on an empty display also keeps the projection from dividing by zero.
    if (!program_.id() || width <= 0 || height <= 0) return 0;
    SetUpState(data, width, height);
    const ImVec2 origin = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    int calls = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        // One slot per run cannot clash, so the second result needs no check.
        if (!GroupCommands(list, kTextureSlots)) GroupCommands(list, 1);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        StreamInto(GL_ARRAY_BUFFER, vertexCapacity_,
                   static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert), list.VtxBuffer.Data);
        glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
        StreamInto(GL_ARRAY_BUFFER, slotCapacity_, slots_.size(), slots_.data());
        // This reaches indexBuffer_ through the vertex array that SetUpState has bound.
        StreamInto(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_,
                   static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data);
        for (const Run& run : runs_) {
            const ImDrawCmd& first = list.CmdBuffer[run.firstCommand];
            if (run.callback) {
                // This value is a marker, not a function, and must not be called.
                if (first.UserCallback == ImDrawCallback_ResetRenderState)
                    SetUpState(data, width, height);
                else
                    first.UserCallback(&list, &first);
                continue;
            }
            // The clip rectangle in framebuffer pixels (y up for glScissor).
            const float minX = (first.ClipRect.x - origin.x) * scale.x,
                        minY = (first.ClipRect.y - origin.y) * scale.y;
            const float maxX = (first.ClipRect.z - origin.x) * scale.x,
                        maxY = (first.ClipRect.w - origin.y) * scale.y;
            // An empty clip shows nothing, and a negative size would be an error in glScissor.
            if (maxX <= minX || maxY <= minY || run.indexCount == 0) continue;
            for (int slot = 0; slot < run.textureCount; ++slot) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
                glBindTexture(GL_TEXTURE_2D, TextureName(run.textures[slot]));
            }
            // GL counts rows from the bottom: with height 600, a clip from y 100 to 250 starts at
            // 350 and is 150 high.
            glScissor(static_cast<int>(minX), static_cast<int>(static_cast<float>(height) - maxY),
                      static_cast<int>(maxX - minX), static_cast<int>(maxY - minY));
            // GL takes the index offset in bytes: IdxOffset 300 with 2-byte indices is 600. The
            // base vertex is added to each index, so the indices can be uploaded unchanged.
            glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(run.indexCount),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.IdxOffset) * sizeof(ImDrawIdx)),
                static_cast<GLint>(first.VtxOffset));
            ++calls;
        }
    }
    // Leaves blending and the scissor test off and the depth test on for what is drawn next;
    // culling and the stencil test are not turned back on here.
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace hole
