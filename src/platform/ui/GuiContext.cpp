/*
 * Sets up an ImGui context and runs one GUI frame in it. The constructor bakes the fonts and maps
 * the keys. RunFrame then makes the context current, feeds it the input, paints the canvases'
 * widgets, sends OnGUI once for each press, release or drag and once more to repaint, and renders.
 * The results, drawData() and wantsPointer(), stay readable until the next frame. Contexts can
 * nest: the newest is current() and hands back to the one before it when destroyed.
 */
#include "platform/ui/GuiContext.h"

#include <imgui.h>

#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/OverlaySelection.h"
#include "platform/render/Screen.h"
#include "platform/ui/GuiEvent.h"
#include "platform/ui/GuiLayout.h"
#include "platform/ui/Input.h"

namespace hole {
namespace {

// The typed characters of this frame without Input's stand-ins for backspace and return (the
// keys themselves reach ImGui as keys).
std::string TypedText(const std::string& typed) {
    std::string text;
    for (const char ch : typed) {
        if (ch != '\b' && ch != '\n') text += ch;
    }
    return text;
}

}  // namespace

GuiContext::GuiContext(const std::string& fontPath) {
    ImGuiContext* outer = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Sizes in device pixels: the GUI pass's own text, and larger ones that widget text scales from.
    const float sizes[] = {18.0f, 36.0f, 72.0f};
    // Read and checked here: the GUI library asserts on a file it cannot open or parse.
    std::string error;
    const std::vector<unsigned char> ttf = Font::ReadTrueType(fontPath, &error);
    if (ttf.empty()) Log::Error("GUI text falls back to the built-in font: " + error);
    for (float size : sizes) {
        ImFont* font = nullptr;
        if (!ttf.empty()) {
            // The atlas owns (and frees) the bytes it is given.
            void* bytes = IM_ALLOC(ttf.size());
            // Each font needs a copy of its own: the atlas frees every buffer it was given, and
            // `ttf` itself goes away with the constructor.
            std::memcpy(bytes, ttf.data(), ttf.size());
            font = io.Fonts->AddFontFromMemoryTTF(bytes, static_cast<int>(ttf.size()), size);
        }
        // Reached without font bytes or when the atlas returned no font. The built-in font is
        // baked at the same size, so fontSizes_ still describes it.
        if (!font) {
            ImFontConfig config;
            config.SizePixels = size;
            font = io.Fonts->AddFontDefault(&config);
        }
        // The sizes go in ascending, which FontForPixels relies on. The arrays hold four, so a
        // fifth size would need larger ones.
        fonts_[fontCount_] = font;
        fontSizes_[fontCount_] = size;
        ++fontCount_;
    }
    // Without a window the keys come from Input (injected); ImGui reads them by KeyCode.
    const std::pair<int, KeyCode> keys[] = {{ImGuiKey_Tab, KeyCode::Tab},
                                            {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
                                            {ImGuiKey_RightArrow, KeyCode::RightArrow},
                                            {ImGuiKey_UpArrow, KeyCode::UpArrow},
                                            {ImGuiKey_DownArrow, KeyCode::DownArrow},
                                            {ImGuiKey_Home, KeyCode::Home},
                                            {ImGuiKey_End, KeyCode::End},
                                            {ImGuiKey_Delete, KeyCode::Delete},
                                            {ImGuiKey_Backspace, KeyCode::Backspace},
                                            {ImGuiKey_Space, KeyCode::Space},
                                            {ImGuiKey_Enter, KeyCode::Return},
                                            {ImGuiKey_Escape, KeyCode::Escape},
                                            {ImGuiKey_A, KeyCode::A},
                                            {ImGuiKey_C, KeyCode::C},
                                            {ImGuiKey_V, KeyCode::V},
                                            {ImGuiKey_X, KeyCode::X},
                                            {ImGuiKey_Y, KeyCode::Y},
                                            {ImGuiKey_Z, KeyCode::Z}};
    // KeyMap holds indices into KeysDown, and RunFrame fills KeysDown by KeyCode; the two must use
    // the same numbering.
    for (const auto& [imguiKey, key] : keys) io.KeyMap[imguiKey] = static_cast<int>(key);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas (headless runs need it too)
    // Gives ImGui back the context that was current before, if there was one; otherwise the new
    // one stays current.
    ImGui::SetCurrentContext(outer ? outer : context_);
    previous_ = current_;
    current_ = this;
}

GuiContext::~GuiContext() {
    if (current_ == this) current_ = previous_;
    // Leaves ImGui with no current context rather than one about to be freed.
    if (ImGui::GetCurrentContext() == context_) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(context_);
}

ImFont* GuiContext::FontForPixels(float pixels) const {
    for (int i = 0; i < fontCount_; ++i) {
        // Lets a font be stretched by about a tenth before the next size is taken: 19 pixels ask
        // for 17.1 and get the 18 font, 24 ask for 21.6 and get the 36 one. At 100 no size is
        // enough, and the largest is returned.
        if (fontSizes_[i] >= pixels * 0.9f) return fonts_[i];
    }
    return fontCount_ > 0 ? fonts_[fontCount_ - 1] : nullptr;
}

ImDrawData* GuiContext::drawData() const {
    // GetDrawData reads whichever context is current, so this one is made current first and stays
    // so.
    ImGui::SetCurrentContext(context_);
    return ImGui::GetDrawData();
}

void GuiContext::DispatchOnGUI() {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    engine->ForEachWithHook(FrameHook::OnGUI, "OnGUI", [](Component& c) { c.OnGUI(); });
}

void GuiContext::RunFrame(float frameTime, bool backendFrameStarted,
                          const UiPainter::TextureResolver& resolver) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const float ratio = Screen::pixelRatio();
    if (!backendFrameStarted) {
        // ImGui works in points and Screen in device pixels: 2560 pixels at a ratio of 2 are 1280
        // points.
        io.DisplaySize =
            ImVec2(static_cast<float>(Screen::width()) / ratio, static_cast<float>(Screen::height()) / ratio);
        io.DisplayFramebufferScale = ImVec2(ratio, ratio);
        // ImGui needs a positive time step, so a frame of zero time counts as a sixtieth of a
        // second.
        io.DeltaTime = frameTime > 0.0f ? frameTime : 1.0f / 60.0f;
        io.AddInputCharactersUTF8(TypedText(Input::inputString()).c_str());
        for (int key = 0; key < static_cast<int>(KeyCode::Count); ++key)
            io.KeysDown[key] = Input::GetKey(static_cast<KeyCode>(key));
        io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
        io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    }
    const Vector3 pointer = Input::mousePosition();
    // Input's y runs up in pixels, ImGui's down in points: at height 1080 and ratio 2, y 980
    // becomes 50.
    io.MousePos = ImVec2(pointer.x / ratio, (static_cast<float>(Screen::height()) - pointer.y) / ratio);
    // The second test shows ImGui a press of this frame even if the button is no longer held.
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b) || Input::GetMouseButtonDown(b);
    if (!backendFrameStarted) io.MouseWheel += Input::mouseScrollDelta().y;

    ImGui::NewFrame();
    ImGui::PushFont(fonts_[0]);
    // The background list lies beneath all GUI windows, so canvas widgets never cover them.
    UiPainter painter(*ImGui::GetBackgroundDrawList(), resolver);
    painter.PaintAll();

    // The pointer events go out before the repaint, so what a click changes is already drawn in
    // this frame.
    for (const PointerChange& change : Input::pointerChanges()) {
        GuiEvent event;
        event.button = change.button;
        event.mousePosition = change.guiPosition;
        if (change.kind == PointerChange::Kind::Down) {
            event.type = GuiEventType::MouseDown;
        } else if (change.kind == PointerChange::Kind::Up) {
            event.type = GuiEventType::MouseUp;
        } else if (change.buttonHeld) {
            event.type = GuiEventType::MouseDrag;
            event.delta = change.guiDelta;
        } else {
            // A move without the primary button held causes no OnGUI call.
            continue;
        }
        // Points at a local of this turn of the loop. The next SetCurrent replaces it before
        // another OnGUI call can read it.
        GuiEvent::SetCurrent(&event);
        DispatchOnGUI();
    }
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    // Back from points to drawable pixels, the unit OnGUI code sees.
    repaint.mousePosition = Vector2{io.MousePos.x * ratio, io.MousePos.y * ratio};
    GuiEvent::SetCurrent(&repaint);
    GuiLayout::BeginPass();
    DispatchOnGUI();
    // Closes what the OnGUI code left open, while the repaint event is still current; the End
    // calls it uses do nothing without that event.
    GuiLayout::EndPass();
    // `repaint` is a local, so the pointer must not outlive this call.
    GuiEvent::SetCurrent(nullptr);
    OverlaySelection::DrawLabel();
    ImGui::PopFont();
    ImGui::Render();
    // Copied out so that others, such as EventSystem, can ask without touching ImGui's state.
    wantsPointer_ = io.WantCaptureMouse;
}

}  // namespace hole
