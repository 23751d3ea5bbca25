// Tests that open a window and draw with OpenGL; they skip when no display can be opened.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <stb_image.h>

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/GuiDrawer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiContext.h"
#include "platform/ui/GuiEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // A pixel by screen coordinates (y up, like Camera::WorldToScreenPoint).
    Color At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const unsigned char* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
};

class RenderWindow : public test::EngineFixture {
protected:
    void SetUp() override {
        WindowOptions options;
        options.title = "render test";
        options.vsync = false;
        std::string error;
        if (!window.Create(options, &error)) GTEST_SKIP() << "no display: " << error;
        renderer = engine->AddSystem(std::make_unique<Renderer>(window));
        if (!renderer->ok()) GTEST_SKIP() << "no GL 3.3: " << renderer->error();
        SceneObject* cameraObject = engine->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
    }
    void TearDown() override {
        engine.reset();
        window.Destroy();
    }

    MeshRenderer* Shape(MeshRef mesh, Vector3 at, Color color, bool lit = false) {
        SceneObject* object = engine->CreateObject(mesh->name);
        object->transform().SetPosition(at);
        auto* r = object->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material()->color = color;
        r->material()->lit = lit;
        return r;
    }

    Picture Shoot(const std::string& name) {
        StepFrames(2);
        const std::string path =
            (std::filesystem::path(hole::test::HoleBinary()).parent_path() / (name + ".png")).string();
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        Picture picture;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
        if (data) {
            picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
            stbi_image_free(data);
        }
        return picture;
    }

    static void ExpectColor(Color actual, Color expected, const char* what) {
        EXPECT_NEAR(actual.r, expected.r, 0.08f) << what;
        EXPECT_NEAR(actual.g, expected.g, 0.08f) << what;
        EXPECT_NEAR(actual.b, expected.b, 0.08f) << what;
    }

    Window window;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderWindow, RedCubeBeforeBlueBackground) {
    camera->backgroundColor = Color::Blue();
    camera->transform().SetPosition({0.0f, 0.0f, -5.0f});
    SceneObject* lightObject = engine->CreateObject("Sun");
    lightObject->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});  // shines along +z, onto the cube's face
    lightObject->AddComponent<Light>();
    Shape(Mesh::Cube(), {}, Color::Red(), true);
    const Picture picture = Shoot("render_red_cube");
    ASSERT_EQ(picture.width, window.drawableWidth());
    const Color centre = picture.At(picture.width / 2.0f, picture.height / 2.0f);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
    ExpectColor(picture.At(2.0f, 2.0f), Color::Blue(), "corner");
    EXPECT_GE(renderer->stats().drawCalls, 1);
}

// The frame is drawn into the window itself, and a screenshot (drawn again off screen) is that frame,
// pixel for pixel, without counting as a frame of its own, whatever changed in the scene since.
TEST_F(RenderWindow, TheScreenshotIsTheFrameInTheWindow) {
    camera->backgroundColor = Color::Blue();
    camera->transform().SetPosition({0.0f, 0.0f, -5.0f});
    SceneObject* sun = engine->CreateObject("Sun");
    sun->AddComponent<Light>();
    Shape(Mesh::Cube(), {-1.0f, 0.0f, 0.0f}, Color::Red(), true);
    Shape(Mesh::Sphere(), {1.5f, 0.5f, 1.0f}, Color::Green(), true);
    renderer->SetPresent(false);  // the frame stays in the window's back buffer to be read here
    StepFrames(2);
    const int w = window.drawableWidth(), h = window.drawableHeight();
    std::vector<unsigned char> shown(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    const int drawCalls = renderer->stats().drawCalls;
    // What changes after the frame is not in its picture.
    sun->SetActive(false);

    const std::string path =
        (std::filesystem::path(hole::test::HoleBinary()).parent_path() / "render_window_frame.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    EXPECT_EQ(renderer->stats().drawCalls, drawCalls);
    int pw = 0, ph = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pw, &ph, &channels, 4);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    int differing = 0, red = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The file is top row first; GL reads bottom row first.
            const unsigned char* a = &data[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            const unsigned char* b = &shown[(static_cast<std::size_t>(y) * w + x) * 4];
            // The driver converts colours for the window and for a texture by different paths: a
            // shade exactly between two byte values may round either way.
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[c] - b[c]) > 1) {
                    ++differing;
                    break;
                }
            if (b[0] > 200 && b[1] < 40 && b[2] < 40) ++red;
        }
    }
    stbi_image_free(data);
    EXPECT_GT(red, 100) << "the window shows the cube";
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderWindow, HoleOpeningKeepsTheGroundOffWhatLiesBelow) {
    camera->backgroundColor = Color::Black();
    camera->transform().SetPosition({0.0f, 12.0f, 0.0f});
    camera->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
    MeshRenderer* ground = Shape(Mesh::Plane(), {}, Color::Green());
    ground->isGround = true;
    MeshRenderer* opening = Shape(Mesh::Disc(), {-2.0f, 0.01f, 0.0f}, Color::White());
    opening->transform().SetLocalScale({2.5f, 1.0f, 2.5f});
    opening->isHoleOpening = true;
    const Vector3 underHole{-2.0f, -1.0f, 0.0f}, elsewhere{2.0f, -1.0f, 0.0f};
    Shape(Mesh::Cube(), underHole, Color::Red());
    Shape(Mesh::Cube(), elsewhere, Color::Red());

    const Picture picture = Shoot("render_hole_mask");
    const Vector3 a = camera->WorldToScreenPoint(underHole + Vector3{0.0f, 0.5f, 0.0f});
    const Vector3 b = camera->WorldToScreenPoint(elsewhere + Vector3{0.0f, 0.5f, 0.0f});
    ExpectColor(picture.At(a.x, a.y), Color::Red(), "cube under the opening");
    ExpectColor(picture.At(b.x, b.y), Color::Green(), "cube under the ground");
    // Inside the opening but beside the cube: nothing there (the background).
    const Vector3 c = camera->WorldToScreenPoint({-2.0f, 0.0f, 0.9f});
    ExpectColor(picture.At(c.x, c.y), Color::Black(), "empty opening");
}

TEST_F(RenderWindow, UiImagesAndTextDrawOverTheScene) {
    camera->backgroundColor = Color::Black();
    SceneObject* canvasObject = engine->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    SceneObject* bar = engine->CreateObject("Bar", &canvasObject->transform());
    auto* rect = bar->AddComponent<UIRect>();
    rect->sizeDelta = {600.0f, 200.0f};
    bar->AddComponent<Image>()->color = Color::Red();
    SceneObject* label = engine->CreateObject("Label", &canvasObject->transform());
    auto* labelRect = label->AddComponent<UIRect>();
    labelRect->anchoredPosition = {0.0f, 600.0f};
    labelRect->sizeDelta = {900.0f, 200.0f};
    auto* text = label->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 120.0f;

    const Picture picture = Shoot("render_ui");
    Vector2 corners[4];
    rect->GetScreenCorners(corners);
    const Vector2 middle = (corners[0] + corners[2]) * 0.5f;
    ExpectColor(picture.At(middle.x, middle.y), Color::Red(), "image");
    // The bar shrinks by its x scale: its former right end shows the background.
    bar->transform().SetLocalScale({0.5f, 1.0f, 1.0f});
    const Picture shrunk = Shoot("render_ui_shrunk");
    ExpectColor(shrunk.At(corners[2].x - 10.0f, middle.y), Color::Black(), "shrunk bar's old end");
    ExpectColor(shrunk.At(middle.x, middle.y), Color::Red(), "shrunk bar's middle");

    // Some pixels of the label's box are lit by glyphs, and not all of them.
    labelRect->GetScreenCorners(corners);
    int lit = 0, total = 0;
    for (float y = corners[0].y; y < corners[2].y; y += 2.0f) {
        for (float x = corners[0].x; x < corners[2].x; x += 2.0f) {
            ++total;
            if (shrunk.At(x, y).r > 0.5f) ++lit;
        }
    }
    EXPECT_GT(lit, total / 50);
    EXPECT_LT(lit, total / 2);
}

}  // namespace

namespace {

// A GUI-pass window with text, a bar cut off by the window's clip rectangle, a framed child
// (its own clip rectangle) and a button after it.
class GuiWindowContent : public Component {
public:
    void OnGUI() override {
        if (!GuiEvent::current() || GuiEvent::current()->type != GuiEventType::Repaint) return;
        ImGui::SetNextWindowPos(ImVec2(20.0f, 300.0f));
        ImGui::SetNextWindowSize(ImVec2(300.0f, 220.0f));
        ImGui::Begin("Tuning");
        ImGui::Text("speed %d", 12);
        // A bar reaching far past the window: its clip rectangle cuts it at the window's edge.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 600.0f, at.y + 12.0f),
                                                  IM_COL32(250, 200, 0, 255));
        ImGui::Dummy(ImVec2(10.0f, 14.0f));
        ImGui::BeginChild("list", ImVec2(200.0f, 80.0f), true);
        for (int i = 0; i < 8; ++i) ImGui::Text("row %d of a list taller than its frame", i);
        ImGui::EndChild();
        ImGui::Button("Apply");
        ImGui::End();
    }
};

std::vector<unsigned char> ReadBackBuffer(int w, int h) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

// The GUI's frame (images of ten textures, each under a number, and a window with a clipped child)
// drawn by the GUI drawer is the picture the GUI library's own backend draws, in fewer calls: the
// images and numbers together in two (eight textures at a time), where the backend makes one per
// texture change.
TEST_F(RenderWindow, TheGuiDrawerDrawsTheLibrarysPictureInFewerCalls) {
    renderer->SetPresent(false);
    SceneObject* canvasObject = engine->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        SceneObject* badge = engine->CreateObject("Badge", &canvasObject->transform());
        auto* rect = badge->AddComponent<UIRect>();
        rect->anchoredPosition = {-400.0f + 90.0f * static_cast<float>(i), 700.0f};
        rect->sizeDelta = {80.0f, 80.0f};
        badge->AddComponent<Image>()->sprite = std::make_shared<Texture>(
            4, 4, Color(0.1f * static_cast<float>(i), 0.5f, 1.0f - 0.1f * static_cast<float>(i), 1.0f));
        SceneObject* number = engine->CreateObject("Number", &badge->transform());
        number->AddComponent<UIRect>()->sizeDelta = {80.0f, 80.0f};
        auto* text = number->AddComponent<Text>();
        text->text = std::to_string(i);
        text->fontSize = 50.0f;
        text->alignment = TextAnchor::MiddleCenter;
    }
    engine->CreateObject("Panel")->AddComponent<GuiWindowContent>();
    StepFrames(2);
    ImDrawData* data = GuiContext::current()->drawData();
    ASSERT_NE(data, nullptr);
    int commands = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) commands += data->CmdLists[l]->CmdBuffer.Size;

    const int w = window.drawableWidth(), h = window.drawableHeight();
    auto drawn = [&](auto draw) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        return ReadBackBuffer(w, h);
    };
    GuiDrawer drawer;
    std::string error;
    ASSERT_TRUE(drawer.Create(&error)) << error;
    int calls = 0;
    const std::vector<unsigned char> ours = drawn([&] { calls = drawer.Draw(*data); });
    const std::vector<unsigned char> library = drawn([&] { ImGui_ImplOpenGL3_RenderDrawData(data); });

    int differing = 0, painted = 0;
    for (std::size_t p = 0; p < ours.size(); p += 4) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs |= ours[p + c] != library[p + c];
        differing += differs;
        painted += ours[p] != 51 || ours[p + 1] != 76 || ours[p + 2] != 102;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(painted, 20000) << "the GUI drew (next to) nothing: the comparison would prove nothing";
    EXPECT_GE(commands, 20);  // the backend's calls: one per texture change, and per clip rectangle
    EXPECT_LE(calls, commands / 3) << calls << " calls for " << commands << " commands";
}
