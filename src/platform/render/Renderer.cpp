/*
 * Draws the frame with OpenGL and the GUI through ImGui. Render first gathers the scene, lights,
 * gizmo lines and GUI into CPU-side data, then DrawFrame turns that data into GL calls;
 * SaveScreenshot replays the same data into an off-screen target. Meshes and textures are uploaded
 * on first use, again when their version changes, and deleted after a long time unused. One shader
 * serves batches and gizmos, and one instance buffer feeds each vertex array. The drawing steps
 * share global GL state, so each sets what it needs and restores what the next relies on.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "platform/render/GlStream.h"
#include "platform/render/GuiDrawer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace hole {

namespace {

// Attribute locations shared by the shader and the vertex arrays.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    // A matrix attribute takes one location per column: the model holds 4 to 7, so the colour
    // starts at 8 and the normal matrix holds 9 to 11. The shader's layout numbers have to agree.
    kModel = 4,  // four columns
    kInstanceColor = 8,
    kNormalMatrix = 9,  // three columns
};

// The normal leaves here without being normalised, since interpolation across the triangle would
// change its length again; the fragment shader does it per pixel.
const char* const kVertexShader = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in mat3 iNormal;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = iNormal * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
}
)";

// The light arrays must hold as many entries as Light::kMaxLights, since DrawBatches uploads that
// many. Directions point away from the light, hence the minus sign before the dot product. Light
// scales the colour but leaves alpha alone.
const char* const kFragmentShader = R"(precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
out vec4 fragColor;
void main() {
    vec4 colour = vColor * texture(uTexture, vUv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < 4; ++i) {
            if (i >= uLightCount) break;
            light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
        }
        colour.rgb *= light;
    }
    fragColor = colour;
}
)";

// About ten seconds at 60 frames per second.
constexpr std::uint64_t kPurgeAfterFrames = 600;

}  // namespace

Renderer::Renderer(Window& window) : window_(window) {
    // With no open window there is no context, so the GL calls in CreateResources are not reached.
    // Render and SaveScreenshot check the result before drawing.
    ok_ = window_.isOpen() && CreateResources();
    if (!ok_) {
        Log::Error("The renderer cannot draw: " + error_);
        return;
    }
    // ImGui calls act on the current context, so the GUI's own has to be selected before its
    // backends are set up.
    ImGui::SetCurrentContext(gui_.imguiContext());
    guiBackends_ = ImGui_ImplSDL2_InitForOpenGL(window_.sdlWindow(), window_.glContext()) &&
                   ImGui_ImplOpenGL3_Init(GlslVersionLine(false));
    if (guiBackends_) {
        // The cursor is ours to show, so the display is asked only when it changes.
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        cursor_ = std::make_unique<GuiCursor>();
    }
    std::string guiError;
    // Not fatal: DrawGuiData then falls back to ImGui's own OpenGL backend.
    if (guiBackends_ && !guiDrawer_.Create(&guiError))
        Log::Error("The GUI is drawn one texture at a time: " + guiError);
    // The callback captures this object, so the destructor has to remove it before anything else
    // goes.
    window_.SetEventObserver([this](const SDL_Event& event) {
        ImGui::SetCurrentContext(gui_.imguiContext());
        if (event.type == SDL_KEYDOWN) pressedThisFrame_.push_back(event.key.keysym.scancode);
        // A key pressed and released within one frame would already be up when the GUI looks at
        // it. The release is held back here and passed on by RunGui after the frame has seen the
        // key down.
        if (event.type == SDL_KEYUP && std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(),
                                                 event.key.keysym.scancode) != pressedThisFrame_.end()) {
            deferredKeyUps_.emplace_back(event.key.keysym.scancode, event.key.keysym.sym);
            return;
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
    });
}

Renderer::~Renderer() {
    window_.SetEventObserver(nullptr);
    if (guiBackends_) {
        ImGui::SetCurrentContext(gui_.imguiContext());
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    // Deleting GL objects needs the window's context.
    if (!window_.isOpen()) return;
    for (auto& [id, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.id);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteBuffers(1, &dynamicEbo_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthStencilBuffer_);
}

bool Renderer::CreateResources() {
    // The version comes as major times ten plus minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version());
        return false;
    }
    if (!program_.Build(kVertexShader, kFragmentShader, false, &error_)) return false;
    uViewProjection_ = program_.Uniform("uViewProjection");
    uTexture_ = program_.Uniform("uTexture");
    uLit_ = program_.Uniform("uLit");
    uAmbient_ = program_.Uniform("uAmbient");
    uLightCount_ = program_.Uniform("uLightCount");
    uLightDir_ = program_.Uniform("uLightDir");
    uLightColor_ = program_.Uniform("uLightColor");
    glGenBuffers(1, &instanceBuffer_);
    // The new buffers have no storage yet, so the recorded capacities start at zero.
    instanceCapacity_ = dynamicVboCapacity_ = dynamicEboCapacity_ = 0;
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicEbo_);
    // The instance buffer must exist by now, because the vertex array records it.
    SetupVertexArray(dynamicVao_, dynamicVbo_, dynamicEbo_);
    // These get their storage in EnsureTarget, when a screenshot is first taken.
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthStencilBuffer_);
    return true;
}

void Renderer::SetupVertexArray(unsigned vao, unsigned vbo, unsigned ebo) {
    glBindVertexArray(vao);
    // glVertexAttribPointer records whichever array buffer is bound at the call. The vertex buffer
    // therefore has to be bound for the first four attributes and the instance buffer for the
    // rest.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei instanceStride = sizeof(InstanceData);
    // A per-instance attribute of `columns` columns of `rows` floats, one location per column.
    const auto instanceAttribute = [&](GLuint location, GLuint columns, GLint rows, std::size_t offset) {
        for (GLuint column = 0; column < columns; ++column) {
            glEnableVertexAttribArray(location + column);
            // For the third column of the model matrix, column 2 with 4 rows, this gives location
            // 6 and 32 bytes past the start of the matrix.
            glVertexAttribPointer(
                location + column, rows, GL_FLOAT, GL_FALSE, instanceStride,
                reinterpret_cast<void*>(offset + sizeof(float) * static_cast<std::size_t>(rows) * column));
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(location + column, 1);
        }
    };
    instanceAttribute(kModel, 4, 4, offsetof(InstanceData, model));
    instanceAttribute(kInstanceColor, 1, 4, offsetof(InstanceData, color));
    instanceAttribute(kNormalMatrix, 3, 3, offsetof(InstanceData, normal));
    // The element buffer binding is part of the vertex array's state, so it must be made while the
    // array is bound. Unbinding the array afterwards keeps later element bindings from changing
    // it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBindVertexArray(0);
}

Renderer::GpuMesh& Renderer::MeshFor(const Mesh& mesh) {
    // The first lookup of an id inserts an entry, and a vertex array name of 0 marks it as not yet
    // created.
    GpuMesh& gpu = meshes_[mesh.id()];
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        SetupVertexArray(gpu.vao, gpu.vbo, gpu.ebo);
        gpu.version = mesh.version() + 1;  // forces the first upload
    }
    if (gpu.version != mesh.version()) {
        // Binding the vertex array also selects this mesh's element buffer for the second upload.
        // The array buffer is not part of that state and is bound by hand.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu.indexCount = static_cast<int>(mesh.indices.size());
        gpu.version = mesh.version();
    }
    // PurgeUnused measures the age of the entry from this stamp.
    gpu.lastUsed = frame_;
    return gpu;
}

unsigned Renderer::TextureId(const Texture& texture) {
    GpuTexture& gpu = textures_[texture.id()];
    if (!gpu.id) {
        glGenTextures(1, &gpu.id);
        // A number that differs from the current version makes the upload below run.
        gpu.version = texture.version() + 1;
    }
    if (gpu.version != texture.version()) {
        // Rows go bottom-up in GL: flip, so v = 0 is the image's bottom row.
        const int w = texture.width(), h = texture.height();
        const std::vector<std::uint8_t>& src = texture.pixels();
        std::vector<std::uint8_t> flipped(src.size());
        // Four bytes per pixel. With a height of 4, output row 0 is copied from source row 3 and
        // output row 3 from source row 0.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(&src[static_cast<std::size_t>(h - 1 - y) * row], row,
                        &flipped[static_cast<std::size_t>(y) * row]);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        // The smaller levels are made from the image just uploaded, so this has to follow
        // glTexImage2D.
        glGenerateMipmap(GL_TEXTURE_2D);
        const GLint mag = texture.filterLinear ? GL_LINEAR : GL_NEAREST;
        // Smooth textures blend between mipmap levels when shrunk; the others read the full-size
        // image alone and keep hard pixels.
        const GLint min = texture.filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        // Clamping stops linear filtering from mixing in colours of the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = texture.version();
    }
    gpu.lastUsed = frame_;
    return gpu.id;
}

void Renderer::EnsureTarget(int width, int height) {
    // The storage is reused between screenshots while the size stays the same.
    if (width == targetWidth_ && height == targetHeight_) return;
    targetWidth_ = width;
    targetHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencilBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("The renderer's off-screen target is incomplete");
}

void Renderer::Render() {
    if (!ok_) return;
    // Counted before any drawing, so a value of 0 tells SaveScreenshot that no frame exists yet.
    ++frame_;
    HandleOverlayKey();
    // The drawable size may be 0, for example in a minimised window; at least one pixel keeps the
    // viewport and a screenshot buffer from being empty.
    shown_.width = std::max(window_.drawableWidth(), 1);
    shown_.height = std::max(window_.drawableHeight(), 1);
    Camera* camera = GatherScene(list_, shown_.view);
    shown_.hasCamera = camera != nullptr;
    shown_.background = camera ? camera->backgroundColor : Color::Black();
    GatherLights(shown_.lights);
    RunGizmoPass();
    // The last gathering step. From here on DrawFrame reads stored data alone, which lets
    // SaveScreenshot repeat the frame.
    RunGui();

    // Reset after the GUI has run, so GUI code that shows these numbers sees those of the previous
    // frame.
    stats_ = {};
    DrawFrame(0);
    if (present_) window_.Swap();
    if (frame_ % 120 == 0) PurgeUnused();
}

void Renderer::DrawFrame(unsigned target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, shown_.width, shown_.height);
    glClearColor(shown_.background.r, shown_.background.g, shown_.background.b, 1.0f);
    // glClear obeys the write masks, so depth, colour and stencil writes are switched on before
    // clearing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The order is the layering: the scene, then gizmo lines over it, then the GUI on top.
    if (shown_.hasCamera) DrawBatches();
    DrawGizmos();
    DrawGuiData();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::GatherLights(ShownFrame::Lights& lights) {
    lights = {};
    lights.ambient = RenderSettings::ambientLight();
    for (Light* light : Light::AllEnabled()) {
        // Lights past the limit are left out, in list order. The inactive ones skipped below take
        // up no slot.
        if (lights.count == Light::kMaxLights) break;
        if (light->IsDestroyed() || !light->isActiveAndEnabled()) continue;
        const Vector3 d = light->direction();
        // Three floats per light, packed as the shader's vec3 arrays expect: light 2 fills floats
        // 6 to 8.
        float* direction = &lights.directions[lights.count * 3];
        float* colour = &lights.colours[lights.count * 3];
        direction[0] = d.x;
        direction[1] = d.y;
        direction[2] = d.z;
        // Intensity is multiplied in here, so the shader needs no uniform for it.
        colour[0] = light->color.r * light->intensity;
        colour[1] = light->color.g * light->intensity;
        colour[2] = light->color.b * light->intensity;
        ++lights.count;
    }
}

void Renderer::DrawBatches() {
    const RenderView& view = shown_.view;
    glUseProgram(program_.id());
    const glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The sampler reads texture unit 0, the unit made active below.
    glUniform1i(uTexture_, 0);
    const ShownFrame::Lights& lights = shown_.lights;
    glUniform3f(uAmbient_, lights.ambient.r, lights.ambient.g, lights.ambient.b);
    glUniform1i(uLightCount_, lights.count);
    // The full arrays are sent whatever the count; the shader stops at uLightCount.
    glUniform3fv(uLightDir_, Light::kMaxLights, lights.directions);
    glUniform3fv(uLightColor_, Light::kMaxLights, lights.colours);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later draw at exactly the same depth cover an earlier one.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
    // Fetched before the loop because an upload inside TextureId changes the texture binding.
    const unsigned white = TextureId(*Texture::White());
    // Geometry batches go through the same instanced shader with one instance that leaves their
    // vertices where they are and keeps their colours.
    const InstanceData identity{glm::mat4(1.0f), Color::White()};

    // Batch order matters: an opening masks only the ground drawn after it.
    for (const DrawBatch& batch : list_.batches()) {
        const DrawState& s = batch.state;
        // Mask roles: openings write 1 into the stencil and nothing else; ground draws where it is 0.
        if (s.role == MaskRole::HoleOpening) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            // The mark is written only where the depth test passes, so an object already drawn in
            // front of the opening keeps that part unmarked.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glStencilMask(0xFF);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
        } else {
            if (s.role == MaskRole::Ground) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_EQUAL, 0, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                // Ground reads the mask but must not change it, as later ground batches depend on
                // it too.
                glStencilMask(0x00);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Transparent surfaces are still hidden by nearer solid ones but write no depth, so
            // they do not block what is drawn after them.
            glDepthMask(s.transparent ? GL_FALSE : GL_TRUE);
        }
        if (s.transparent) {
            glEnable(GL_BLEND);
            // Alpha is blended with its own factors so that an opaque target stays opaque: 0.5
            // drawn over 1 gives 0.5 + 1 * 0.5 = 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (s.cullBackFaces)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glUniform1i(uLit_, s.lit ? 1 : 0);
        // White leaves the colour unchanged when multiplied, so untextured batches need no shader
        // of their own. TextureId runs before the bind, so a binding left by an upload is
        // replaced.
        glBindTexture(GL_TEXTURE_2D, batch.texture ? TextureId(*batch.texture) : white);

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        if (batch.mesh) {
            // Streamed before MeshFor, which may bind the mesh's vertex buffer to the same target.
            StreamInto(GL_ARRAY_BUFFER, instanceCapacity_, batch.instances.size() * sizeof(InstanceData),
                       batch.instances.data());
            GpuMesh& gpu = MeshFor(*batch.mesh);
            glBindVertexArray(gpu.vao);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instances.size()));
            stats_.instances += static_cast<int>(batch.instances.size());
        } else {
            StreamInto(GL_ARRAY_BUFFER, instanceCapacity_, sizeof(InstanceData), &identity);
            // Bound before the indices are streamed, since the element buffer being written is the
            // one this vertex array holds.
            glBindVertexArray(dynamicVao_);
            glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
            // The same buffers serve one geometry batch after another. That works because GL
            // behaves as if commands ran in order, so each draw sees the data streamed before it.
            StreamInto(GL_ARRAY_BUFFER, dynamicVboCapacity_, batch.vertices.size() * sizeof(MeshVertex),
                       batch.vertices.data());
            StreamInto(GL_ELEMENT_ARRAY_BUFFER, dynamicEboCapacity_,
                       batch.indices.size() * sizeof(std::uint32_t), batch.indices.data());
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT,
                                    nullptr, 1);
        }
        ++stats_.drawCalls;
        ++stats_.sceneBatches;
    }
    // The state is put back because the gizmo and GUI steps do not set all of it themselves.
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stats_.renderers = static_cast<int>(list_.itemCount());
}

void Renderer::DrawGizmos() {
    const std::vector<Gizmos::Line>& lines = Gizmos::lines();
    stats_.gizmoLines = static_cast<int>(lines.size());
    // Without a camera there is no view to project the lines with; the line count above is still
    // recorded.
    if (lines.empty() || !shown_.hasCamera) return;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(lines.size() * 2);
    for (const Gizmos::Line& line : lines) {
        indices.push_back(static_cast<std::uint32_t>(vertices.size()));
        vertices.push_back({line.from, {}, {}, line.color});
        indices.push_back(static_cast<std::uint32_t>(vertices.size()));
        vertices.push_back({line.to, {}, {}, line.color});
    }
    glUseProgram(program_.id());
    const glm::mat4 viewProjection = shown_.view.projection * shown_.view.view;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // With lighting off, the empty normals given above are never used.
    glUniform1i(uLit_, 0);
    // Overlays lie on the ground and run through blocks: drawn over the scene, or a path at ground
    // height would hide in the ground it marks.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(*Texture::White()));
    const InstanceData identity{glm::mat4(1.0f), Color::White()};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    StreamInto(GL_ARRAY_BUFFER, instanceCapacity_, sizeof(InstanceData), &identity);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    StreamInto(GL_ARRAY_BUFFER, dynamicVboCapacity_, vertices.size() * sizeof(MeshVertex), vertices.data());
    StreamInto(GL_ELEMENT_ARRAY_BUFFER, dynamicEboCapacity_, indices.size() * sizeof(std::uint32_t),
               indices.data());
    // The lines go out together, so they cost one draw call however many there are.
    glDrawElementsInstanced(GL_LINES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr, 1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Switched back on, as depth testing was disabled for the overlays.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    ++stats_.drawCalls;
}

void Renderer::RunGui() {
    ImGui::SetCurrentContext(gui_.imguiContext());
    if (guiBackends_) {
        // The backends supply input and display size, so they start their frame before the GUI
        // runs.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    // ImGui carries a texture as an opaque pointer, which here holds the GL name. Asking for the
    // name also uploads the texture if needed and marks it as used in this frame.
    gui_.RunFrame(Time::unscaledDeltaTime(), guiBackends_, [this](const Texture& texture) -> void* {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(TextureId(texture)));
    });
    // When ImGui draws a pointer itself, the system cursor is hidden so that two are not shown.
    if (cursor_)
        cursor_->Show(ImGui::GetIO().MouseDrawCursor ? ImGuiMouseCursor_None : ImGui::GetMouseCursor());
    // The GUI has now seen the presses, so the releases held back by the observer can go to ImGui
    // and will count from its next frame.
    pressedThisFrame_.clear();
    for (const auto& [scancode, sym] : deferredKeyUps_) {
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        up.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        up.key.keysym.sym = static_cast<SDL_Keycode>(sym);
        // Sent straight to the backend, past the observer that held the release back.
        if (guiBackends_) ImGui_ImplSDL2_ProcessEvent(&up);
    }
    deferredKeyUps_.clear();
}

void Renderer::DrawGuiData() {
    if (!guiBackends_) return;
    ImDrawData* data = gui_.drawData();
    // There may be no finished GUI frame to draw.
    if (!data || !data->Valid) return;
    if (guiDrawer_.created()) {
        stats_.drawCalls += guiDrawer_.Draw(*data);
        return;
    }
    // The backend does not report its draw calls, so the commands in each list are counted
    // instead.
    for (int i = 0; i < data->CmdListsCount; ++i) stats_.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void Renderer::PurgeUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Render calls this once in 120 frames, so an entry is dropped between 601 and 720 frames
        // after its last use. If the mesh is drawn again later, MeshFor uploads it anew.
        if (frame_ - it->second.lastUsed > kPurgeAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            // Erasing returns the next entry, so the iterator moves on in the other branch alone.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kPurgeAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!ok_ || frame_ == 0) {
        Log::Error("Cannot write the screenshot " + path + ": nothing has been drawn");
        return false;
    }
    // What was shown cannot be read back from the window once it is shown: the same frame (its draw
    // list, gizmo lines and GUI draw data, all kept until the next frame) is drawn once more into an
    // off-screen target of its size and read there.
    EnsureTarget(shown_.width, shown_.height);
    // DrawFrame adds to the counters, so the second pass would otherwise double the figures of the
    // shown frame.
    const RenderStats shownStats = stats_;
    DrawFrame(framebuffer_);
    stats_ = shownStats;
    const int w = shown_.width, h = shown_.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // DrawFrame ends with the window's framebuffer bound, so the off-screen one has to be selected
    // again for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Tells GL to write rows without padding, matching the buffer's width times 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on. Blending may have left other
    // values there.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // an opaque picture
    // GL returns the bottom row first and PNG stores the top row first. The flag is global to the
    // library, so it is reset right after writing, before the result is checked.
    stbi_flip_vertically_on_write(1);
    const int written = stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    if (!written) {
        Log::Error("Cannot write the screenshot " + path);
        return false;
    }
    Log::Message("Screenshot written to " + path);
    return true;
}

}  // namespace hole
