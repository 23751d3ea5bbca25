#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

class DrawListTest : public test::EngineFixture {
protected:
    DrawListTest() {
        Screen::SetSize(540, 960);
        renderer = engine->AddSystem(std::make_unique<NullRenderer>());
        SceneObject* cameraObject = engine->CreateObject("Camera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -20.0f});
        cameraObject->AddComponent<Camera>();
    }
    MeshRenderer* Cube(Vector3 at, const MaterialRef& material) {
        SceneObject* object = engine->CreateObject("Cube");
        object->transform().SetPosition(at);
        auto* r = object->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }
    NullRenderer* renderer;
};

TEST_F(DrawListTest, RepeatedMeshAndMaterialPairsShareOneBatch) {
    MaterialRef materials[3] = {std::make_shared<Material>(), std::make_shared<Material>(),
                                std::make_shared<Material>()};
    materials[1]->color = Color::Red();
    materials[2]->texture = std::make_shared<Texture>(2, 2);
    for (int count : {300, 1500}) {
        // A grid the camera sees whole (cubes out of view are left out of the frame).
        for (int i = 0; i < count; ++i)
            Cube({static_cast<float>(i % 30) * 0.2f - 3.0f, static_cast<float>(i / 30) * 0.1f - 2.5f, 0.0f},
                 materials[i % 3]);
        StepFrames(1);
        // Two untextured lit materials share the GPU state; the textured one is its own batch.
        EXPECT_EQ(renderer->stats().sceneBatches, 2) << count;
        EXPECT_EQ(renderer->stats().instances, count) << count;
        for (MeshRenderer* r : engine->FindObjectsOfType<MeshRenderer>())
            engine->DestroyImmediate(&r->gameObject());
    }
}

// The camera at z = -20 looks along +z with a 60 degree vertical field of view: at z = 0 it sees
// about 11.5 units up and down and 6.5 to each side. Meshes (a unit cube) and sprites (a unit quad)
// are both left out when wholly outside.
TEST_F(DrawListTest, RenderersOutsideTheViewAreLeftOutOfTheFrame) {
    auto material = std::make_shared<Material>();
    struct Case {
        Vector3 at;
        float scale;
        bool drawn;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 1.0f, true},      // in front
        {{0.0f, 0.0f, -40.0f}, 1.0f, false},   // behind the camera
        {{30.0f, 0.0f, 0.0f}, 1.0f, false},    // far to the side
        {{7.1f, 0.0f, 0.0f}, 1.0f, true},      // its corner still inside the side plane
        {{30.0f, 0.0f, 0.0f}, 60.0f, true},    // far, but big enough to reach into the view
        {{0.0f, 0.0f, 2000.0f}, 1.0f, false},  // beyond the far plane
    };
    for (bool sprite : {false, true}) {
        for (const Case& c : cases) {
            Renderable* r = nullptr;
            if (sprite) {
                SceneObject* object = engine->CreateObject("Sprite");
                object->transform().SetPosition(c.at);
                r = object->AddComponent<SpriteRenderer>();
            } else {
                r = Cube(c.at, material);
            }
            r->transform().SetLocalScale(Vector3::One() * c.scale);
            StepFrames(1);
            EXPECT_EQ(renderer->stats().renderers, c.drawn ? 1 : 0)
                << (sprite ? "sprite " : "mesh ") << c.at.x << ", " << c.at.y << ", " << c.at.z << " scale "
                << c.scale;
            engine->DestroyImmediate(&r->gameObject());
        }
    }
}

// A renderer keeps its matrix while nothing changes, and follows a move of its parent at once.
TEST_F(DrawListTest, AMovedParentMovesTheDrawnChild) {
    auto material = std::make_shared<Material>();
    SceneObject* parent = engine->CreateObject("Parent");
    MeshRenderer* child = Cube({}, material);
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    StepFrames(2);
    ASSERT_EQ(renderer->stats().renderers, 1);
    parent->transform().SetPosition({0.0f, 2.0f, 0.0f});
    StepFrames(1);
    ASSERT_EQ(renderer->drawList().batches().size(), 1u);
    const glm::mat4& model = renderer->drawList().batches()[0].instances[0].model;
    EXPECT_FLOAT_EQ(model[3].x, 1.0f);
    EXPECT_FLOAT_EQ(model[3].y, 2.0f);
}

// A drawn normal stays at right angles to its surface under a turned, unevenly scaled parent (the
// model matrix alone would tilt it), and follows a change of the scale in the next frame.
TEST_F(DrawListTest, NormalsStayAtRightAnglesToTheirSurfaceUnderUnevenScale) {
    auto material = std::make_shared<Material>();
    SceneObject* parent = engine->CreateObject("Parent");
    parent->transform().SetLocalScale({3.0f, 1.0f, 0.5f});
    MeshRenderer* child = Cube({}, material);
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    // A slanted face of the mesh's space: its normal and two directions along it.
    const glm::vec3 normal = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
    const glm::vec3 along[2] = {{1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (Vector3 scale : {Vector3{3.0f, 1.0f, 0.5f}, Vector3{0.5f, 2.0f, 4.0f}}) {
        parent->transform().SetLocalScale(scale);
        StepFrames(1);
        ASSERT_EQ(renderer->drawList().batches().size(), 1u);
        const InstanceData& drawn = renderer->drawList().batches()[0].instances[0];
        const glm::vec3 worldNormal = glm::normalize(drawn.normal * normal);
        for (const glm::vec3& direction : along) {
            const glm::vec3 worldAlong = glm::vec3(drawn.model * glm::vec4(direction, 0.0f));
            EXPECT_NEAR(glm::dot(worldNormal, glm::normalize(worldAlong)), 0.0f, 1e-5f);
        }
        // The same side of the surface as the model matrix turns it to.
        EXPECT_GT(glm::dot(worldNormal, glm::vec3(drawn.model * glm::vec4(normal, 0.0f))), 0.0f);
    }
}

// The bounds kept for culling follow a move of an ancestor: a cube brought into view by its parent
// is drawn in the next frame, and left out again when the parent takes it away.
TEST_F(DrawListTest, ACulledRendererBroughtIntoViewByItsParentIsDrawn) {
    auto material = std::make_shared<Material>();
    SceneObject* parent = engine->CreateObject("Parent");
    MeshRenderer* child = Cube({}, material);
    child->transform().SetParent(&parent->transform(), false);
    for (float x : {30.0f, 0.0f, 30.0f}) {
        parent->transform().SetPosition({x, 0.0f, 0.0f});
        StepFrames(1);
        EXPECT_EQ(renderer->stats().renderers, x == 0.0f ? 1 : 0) << x;
    }
}

TEST_F(DrawListTest, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->color = Color::Blue();
    MeshRenderer* a = Cube({}, shared);
    MeshRenderer* b = Cube({1.0f, 0.0f, 0.0f}, shared);
    MaterialRef own = a->material();
    own->color = Color::Green();
    EXPECT_EQ(a->material(), own);  // one copy, kept
    EXPECT_NE(own, shared);
    EXPECT_EQ(shared->color, Color::Blue());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_FALSE(b->hasOwnMaterial());
    StepFrames(1);
    // Different colours still draw in one instanced batch, each instance with its own colour.
    ASSERT_EQ(renderer->drawList().batches().size(), 1u);
    const auto& instances = renderer->drawList().batches()[0].instances;
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].color, Color::Green());
    EXPECT_EQ(instances[1].color, Color::Blue());
}

TEST_F(DrawListTest, HoleOpeningsComeFirstAndTransparentDrawsGoFarToNear) {
    auto opaque = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    glass->renderQueue = Material::kTransparentQueue;
    auto ground = std::make_shared<Material>();
    ground->isGround = true;
    Cube({0.0f, 0.0f, 5.0f}, glass)->gameObject().SetName("near glass");
    Cube({0.0f, 0.0f, 9.0f}, glass)->gameObject().SetName("far glass");
    Cube({0.0f, 0.0f, 0.0f}, ground);
    Cube({0.0f, 0.0f, 0.0f}, opaque)->isHoleOpening = true;
    Cube({0.0f, 0.0f, 0.0f}, opaque);
    StepFrames(1);
    const auto& batches = renderer->drawList().batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].state.role, MaskRole::HoleOpening);
    EXPECT_EQ(batches[1].state.role, MaskRole::Ground);
    EXPECT_EQ(batches[2].state.role, MaskRole::None);
    ASSERT_EQ(batches[3].instances.size(), 2u);  // neighbours with one state merge
    EXPECT_FLOAT_EQ(batches[3].instances[0].model[3].z, 9.0f);
    EXPECT_FLOAT_EQ(batches[3].instances[1].model[3].z, 5.0f);
}

// At one depth, transparent draws keep the order they were added in (cubes side by side, two
// states by turns, so no two neighbours merge); a lower queue comes first whatever its depth.
TEST_F(DrawListTest, TransparentDrawsAtOneDepthKeepTheOrderAddedAndLowerQueuesComeFirst) {
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    glass->renderQueue = Material::kTransparentQueue;
    auto tinted = std::make_shared<Material>(*glass);
    tinted->lit = !glass->lit;
    auto early = std::make_shared<Material>(*glass);
    early->renderQueue = Material::kTransparentQueue - 1;
    // 40 of them, enough that a sort which does not keep ties in order would show it.
    std::vector<Vector3> added;
    for (int i = 0; i < 40; ++i) {
        const Vector3 at{static_cast<float>((i * 3) % 8) - 3.5f, static_cast<float>(i / 8) * 2.0f - 4.0f,
                         5.0f};
        Cube(at, i % 2 ? tinted : glass);
        added.push_back(at);
    }
    Cube({0.0f, 0.0f, 2.0f}, early);  // nearest, added last
    StepFrames(1);
    const auto& batches = renderer->drawList().batches();
    ASSERT_EQ(batches.size(), 41u);
    EXPECT_FLOAT_EQ(batches[0].instances[0].model[3].z, 2.0f);
    for (int i = 0; i < 40; ++i) {
        EXPECT_FLOAT_EQ(batches[i + 1].instances[0].model[3].x, added[i].x) << i;
        EXPECT_FLOAT_EQ(batches[i + 1].instances[0].model[3].y, added[i].y) << i;
    }
}

// Per-frame geometry of one state shares a batch: sprites (transparent, far to near) and lines
// (opaque, grouped by state). Each triangle of the batch still joins corners of one renderer, and
// the next frame builds the same batch again rather than adding to it.
TEST_F(DrawListTest, MergedPerFrameGeometryKeepsEachRenderersOwnTriangles) {
    const std::vector<Vector3> centres = {{-3.0f, 0.0f, 9.0f}, {0.0f, 2.0f, 6.0f}, {3.0f, -2.0f, 3.0f}};
    for (bool lines : {false, true}) {
        std::vector<SceneObject*> objects;
        for (Vector3 centre : centres) {
            SceneObject* object = engine->CreateObject("Piece");
            if (lines) {
                auto* line = object->AddComponent<LineRenderer>();
                line->SetPositions({centre - Vector3{0.4f, 0.0f, 0.0f}, centre + Vector3{0.4f, 0.0f, 0.0f}});
            } else {
                object->transform().SetPosition(centre);
                object->AddComponent<SpriteRenderer>();
            }
            objects.push_back(object);
        }
        for (int frame = 0; frame < 2; ++frame) {
            StepFrames(1);
            const auto& batches = renderer->drawList().batches();
            ASSERT_EQ(batches.size(), 1u) << (lines ? "lines" : "sprites");
            const DrawBatch& batch = batches[0];
            ASSERT_EQ(batch.vertices.size(), 4 * centres.size());
            ASSERT_EQ(batch.indices.size(), 6 * centres.size());
            std::vector<int> trianglesOf(centres.size(), 0);
            for (std::size_t t = 0; t < batch.indices.size(); t += 3) {
                // The renderer the triangle's first corner belongs to owns the other two as well.
                auto owner = [&](std::uint32_t index) {
                    EXPECT_LT(index, batch.vertices.size());
                    if (index >= batch.vertices.size()) return -1;
                    for (std::size_t c = 0; c < centres.size(); ++c)
                        if (Vector3::Distance(batch.vertices[index].position, centres[c]) < 0.8f)
                            return static_cast<int>(c);
                    return -1;
                };
                const int first = owner(batch.indices[t]);
                ASSERT_GE(first, 0);
                EXPECT_EQ(owner(batch.indices[t + 1]), first);
                EXPECT_EQ(owner(batch.indices[t + 2]), first);
                ++trianglesOf[static_cast<std::size_t>(first)];
            }
            EXPECT_EQ(trianglesOf, std::vector<int>(centres.size(), 2)) << (lines ? "lines" : "sprites");
        }
        for (SceneObject* object : objects) engine->DestroyImmediate(object);
    }
}

// A sprite's quad follows its parent's moves and its own size from one frame to the next, and so
// does its place among the transparent draws.
TEST_F(DrawListTest, ASpriteFollowsItsParentAndItsSizeFrameAfterFrame) {
    SceneObject* parent = engine->CreateObject("Parent");
    parent->transform().SetPosition({0.0f, 0.0f, 5.0f});
    SceneObject* moving = engine->CreateObject("Moving", &parent->transform());
    auto* sprite = moving->AddComponent<SpriteRenderer>();
    const TextureRef texture = std::make_shared<Texture>(100, 100);  // 1 × 1 at 100 pixels per unit
    sprite->sprite = texture;
    SceneObject* still = engine->CreateObject("Still");
    still->transform().SetPosition({0.0f, 0.0f, 7.0f});
    still->AddComponent<SpriteRenderer>()->sprite = texture;  // one batch with the moving one

    // The moving sprite's corners, by the batch's vertices: its four are the ones at `z`.
    auto movingQuad = [&](float z) {
        const auto& batches = renderer->drawList().batches();
        std::vector<Vector3> corners;
        for (const MeshVertex& v : batches.at(0).vertices)
            if (std::fabs(v.position.z - z) < 1e-4f) corners.push_back(v.position);
        return corners;
    };
    auto firstDrawnZ = [&] { return renderer->drawList().batches().at(0).vertices.at(0).position.z; };

    StepFrames(1);
    EXPECT_FLOAT_EQ(firstDrawnZ(), 7.0f);  // the still one is farther
    ASSERT_EQ(movingQuad(5.0f).size(), 4u);
    EXPECT_FLOAT_EQ(movingQuad(5.0f)[2].x - movingQuad(5.0f)[0].x, 1.0f);

    parent->transform().SetPosition({1.0f, 0.0f, 9.0f});
    StepFrames(1);
    EXPECT_FLOAT_EQ(firstDrawnZ(), 9.0f);  // now the moving one is
    ASSERT_EQ(movingQuad(9.0f).size(), 4u);
    EXPECT_FLOAT_EQ(movingQuad(9.0f)[0].x, 0.5f);

    sprite->pixelsPerUnit = 50.0f;
    StepFrames(1);
    ASSERT_EQ(movingQuad(9.0f).size(), 4u);
    EXPECT_FLOAT_EQ(movingQuad(9.0f)[2].x - movingQuad(9.0f)[0].x, 2.0f);
}

TEST_F(DrawListTest, DisabledAndInactiveRenderersDrawNothing) {
    auto material = std::make_shared<Material>();
    MeshRenderer* a = Cube({}, material);
    MeshRenderer* b = Cube({}, material);
    SceneObject* spriteObject = engine->CreateObject("Sprite");
    spriteObject->AddComponent<SpriteRenderer>();
    StepFrames(1);
    EXPECT_EQ(renderer->stats().renderers, 3);
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    spriteObject->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(renderer->stats().renderers, 0);
    b->gameObject().SetActive(true);
    engine->Destroy(&a->gameObject());
    StepFrames(1);
    EXPECT_EQ(renderer->stats().renderers, 1);
}

}  // namespace
