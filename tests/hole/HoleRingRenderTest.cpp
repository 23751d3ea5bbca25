// Draws the hole's ring over the ground with the opening's mask; skips when no display can be opened.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <filesystem>

#include "app/RegisterTypes.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// Fixture that renders through a real window and reads the result back as pixels. SetUp places a
// camera above the origin looking down, Disc adds flat unlit shapes, and Shoot saves a screenshot
// and loads it into width, height and rgba. At looks colours up in that buffer, so Shoot has to
// run before it.
class HoleRingRender : public test::EngineFixture {
protected:
    void SetUp() override {
        hole_app::RegisterAllTypes();
        RegisterRenderTypes(TypeRegistry::Instance());
        WindowOptions options;
        options.title = "hole ring test";
        options.vsync = false;
        std::string error;
        // GTEST_SKIP leaves SetUp at once and the test body is not run. TearDown still runs, with
        // renderer null on this path.
        if (!window.Create(options, &error)) GTEST_SKIP() << "no display: " << error;
        renderer = engine->AddSystem(std::make_unique<Renderer>(window));
        if (!renderer->ok()) GTEST_SKIP() << "no GL 3.3: " << renderer->error();
        SceneObject* cameraObject = engine->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        camera->transform().SetPosition({0.0f, 4.0f, 0.0f});
        camera->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
    }
    void TearDown() override {
        // The engine owns the Renderer, which was constructed on this window, so the engine goes
        // first.
        engine.reset();
        window.Destroy();
    }

    MeshRenderer* Disc(const char* name, float diameter, float y, Color color) {
        SceneObject* object = engine->CreateObject(name);
        object->transform().SetPosition({0.0f, y, 0.0f});
        object->transform().SetLocalScale({diameter, 1.0f, diameter});
        auto* r = object->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Disc();
        r->material()->color = color;
        // Unlit, so the pixel shows the material's plain colour and can be compared with it
        // directly.
        r->material()->lit = false;
        return r;
    }

    // The colour on screen of the world point (x, 0, 0).
    Color At(float x) {
        const Vector3 p = camera->WorldToScreenPoint({x, 0.0f, 0.0f});
        const int px = std::clamp(static_cast<int>(p.x), 0, width - 1);
        // Screen y grows upwards while image rows run from the top, so y is flipped: p.y = 0 reads
        // row height - 1. The clamps keep the index inside the buffer, so a point off screen reads
        // the nearest edge pixel.
        const int py = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const unsigned char* c = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
        return Color::FromBytes(c[0], c[1], c[2], c[3]);
    }
    void Shoot() {
        StepFrames(2);
        const std::string path =
            (std::filesystem::path(hole::test::HoleBinary()).parent_path() / "render_hole_ring.png").string();
        ASSERT_TRUE(renderer->SaveScreenshot(path));
        int channels = 0;
        // Asking for 4 channels yields RGBA whatever the file stores, which the factor 4 here and
        // in At relies on.
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(data, nullptr);
        rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
        stbi_image_free(data);
    }
    static void ExpectColor(Color actual, Color expected, const char* what) {
        // The tolerance of 0.08 is about 20 of 255 byte steps. Alpha is not compared.
        EXPECT_NEAR(actual.r, expected.r, 0.08f) << what;
        EXPECT_NEAR(actual.g, expected.g, 0.08f) << what;
        EXPECT_NEAR(actual.b, expected.b, 0.08f) << what;
    }

    Window window;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

TEST_F(HoleRingRender, OnlyTheRimOutsideTheOpeningShows) {
    Disc("Ground", 20.0f, 0.0f, Color::Green())->isGround = true;
    // Diameter 1.9 puts the opening's edge at 0.95, so the sample at 0.8 lies inside it and the
    // one at 0.99 just outside.
    Disc("Opening", 1.9f, 0.012f, Color::White())->isHoleOpening = true;
    SceneObject* ring = Instantiate(TemplateRef::FromFile("templates/hole/ring.json"));
    ASSERT_NE(ring, nullptr);
    ring->transform().Find("Outer Band")->gameObject().GetComponent<MeshRenderer>()->material()->color =
        Color::Red();
    ring->transform().Find("Inner Band")->gameObject().GetComponent<MeshRenderer>()->material()->color =
        Color::Blue();
    Shoot();

    // Black is the camera's background. Neither the disc's white nor the ground's green may show
    // here, so the opening has to cut the ground away and not be painted itself.
    ExpectColor(At(0.0f), Color::Black(), "the opening's middle");
    ExpectColor(At(0.8f), Color::Black(), "inside the opening's edge");
    ExpectColor(At(0.99f), Color::Blue(), "the inner band");
    ExpectColor(At(1.08f), Color::Red(), "the outer band");
    ExpectColor(At(1.5f), Color::Green(), "the ground");
}

}  // namespace
