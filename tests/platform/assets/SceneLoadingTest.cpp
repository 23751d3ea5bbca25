/*
 * Loads small JSON scenes and checks the objects that come out, the copies made from them, the
 * errors for broken input and the switch between scenes. Linker is the test component: its Reflect
 * lists the stored fields, and its Ref members exercise links that point forward, backward and out
 * of a copied tree. Most tests go through the fixture's LoadJson into the active scene, while the
 * last two hand SceneFile objects to the engine's scene list and step frames to let the switch
 * happen.
 */
#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// A plain struct with its own Reflect, used as the type of a Linker field. It is not registered by
// name: the loader reaches it through that field, and its keys are checked as strictly as a
// component's.
struct Tint {
    float strength = 0.0f;
    std::vector<Color> colors;
    static void Reflect(TypeBuilder<Tint>& t) {
        t.Field("strength", &Tint::strength).Field("colors", &Tint::colors);
    }
};

// A component with stored fields of every kind and one runtime-only member.
class Linker : public Component {
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    Vector3 offset;
    Ref<SceneObject> target;
    Ref<Linker> partner;
    std::vector<Ref<SceneObject>> points;
    Tint tint;
    int runtimeHits = 0;  // not stored

    static void Reflect(TypeBuilder<Linker>& t) {
        t.Field("speed", &Linker::speed)
            .Field("count", &Linker::count)
            .Field("label", &Linker::label,
                   [](const std::string& text) {
                       // The check returns the error text, or an empty string to accept the value.
                       // "root" passes; "Loud" fails at its first letter, and the returned text
                       // ends up behind the field name in the load error.
                       for (char c : text) {
                           if (c >= 'A' && c <= 'Z') return std::string("labels are lower case");
                       }
                       return std::string();
                   })
            .Field("offset", &Linker::offset)
            .Field("target", &Linker::target)
            .Field("partner", &Linker::partner)
            .Field("points", &Linker::points)
            .Field("tint", &Linker::tint);
    }
};

class SceneLoading : public test::EngineFixture {
protected:
    SceneLoading() { TypeRegistry::Instance().Register<Linker>("Linker"); }

    // Inside this class the name LoadError means this method, so the catch below has to spell the
    // exception type with its namespace.
    std::string LoadError(const std::string& text) {
        try {
            LoadJson(text, "levels/broken.json");
        } catch (const hole::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// Objects and components share one set of ids here: "target" 4 is an object, "partner" 5 a
// component. Linker 3 refers to both before they appear in the text, so references can't be
// resolved while reading straight through. Object 1 lies outside the "root" tree and is the link a
// copy must not remap.
constexpr const char* kTree = R"({"objects": [
  {"id": 1, "name": "outside"},
  {"id": 2, "name": "root", "position": [1, 2, 3], "components": [
     {"type": "Linker", "id": 3, "speed": 2.5, "count": 7, "label": "root", "offset": [0, 1, 0],
      "target": 4, "partner": 5, "points": [4, 1], "tint": {"strength": 0.5, "colors": ["#FF0000", [0, 1, 0]]}}],
   "children": [
     {"id": 4, "name": "child", "components": [{"type": "Linker", "id": 5, "target": 1, "partner": 3}]}]}]})";

TEST_F(SceneLoading, FieldsAndForwardReferencesAreRead) {
    auto created = LoadJson(kTree);
    // The list follows the file, a parent before its children: outside, root, child.
    ASSERT_EQ(created.size(), 3u);
    SceneObject* root = created[1];
    auto* linker = root->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->speed, 2.5f);
    EXPECT_EQ(linker->count, 7);
    EXPECT_EQ(linker->label, "root");
    EXPECT_EQ(linker->target.get(), created[2]);
    EXPECT_EQ(linker->partner.get(), created[2]->GetComponent<Linker>());
    ASSERT_EQ(linker->points.size(), 2u);
    EXPECT_EQ(linker->points[1].get(), created[0]);
    // The list mixes the two spellings of a colour. Neither the hex string nor the three numbers
    // give an alpha; the string comes out with alpha 1.
    EXPECT_EQ(linker->tint.colors[0], Color(1, 0, 0, 1));
    EXPECT_EQ(root->transform().position(), Vector3(1, 2, 3));
}

TEST_F(SceneLoading, CopyRemapsInsideReferencesKeepsOutsideOnesAndResetsRuntimeFields) {
    auto created = LoadJson(kTree);
    SceneObject* outside = created[0];
    SceneObject* root = created[1];
    // Set to something other than its initial 0, so that a copy carrying the member along would
    // show.
    root->GetComponent<Linker>()->runtimeHits = 9;

    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, root);
    auto* copied = copy->GetComponent<Linker>();
    SceneObject* copiedChild = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copied->target.get(), copiedChild);                           // inside: remapped
    EXPECT_EQ(copied->partner.get(), copiedChild->GetComponent<Linker>());  // inside: remapped
    EXPECT_EQ(copied->points[1].get(), outside);                            // outside: kept
    EXPECT_EQ(copiedChild->GetComponent<Linker>()->target.get(), outside);  // outside: kept
    EXPECT_EQ(copiedChild->GetComponent<Linker>()->partner.get(), copied);  // back to the copy's root
    EXPECT_EQ(copied->tint.strength, 0.5f);
    EXPECT_EQ(copied->runtimeHits, 0);
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
}

// The messages nest from the outside in: file, object, field, reason. A fault in a template is
// reported under the object that instances it, with the template's own path after the field name.
TEST_F(SceneLoading, BrokenFilesGiveOneErrorNamingFileObjectAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Nope"}]}]})",
         "levels/broken.json: object 'Hole': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Linker", "sped": 1}]}]})",
         "levels/broken.json: object 'Hole': field 'sped': no such field in Linker"},
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Linker", "speed": "fast"}]}]})",
         "levels/broken.json: object 'Hole': field 'speed': expected a number, found string"},
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Linker", "target": 99}]}]})",
         "levels/broken.json: object 'Hole': field 'target': no object with id 99 in this file"},
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Linker", "tint": {"strenght": 1}}]}]})",
         "levels/broken.json: object 'Hole': field 'tint': unknown field 'strenght' of Tint"},
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Linker", "count": 1.5}]}]})",
         "levels/broken.json: object 'Hole': field 'count': expected a whole number"},
        {R"({"objects": [{"name": "Hole", "components": [{"type": "Linker", "label": "Loud"}]}]})",
         "levels/broken.json: object 'Hole': field 'label': labels are lower case"},
        {R"({"objects": [{"name": "Dot", "template": "templates/dot.json", "children": [{"name": "a"}]}]})",
         "levels/broken.json: object 'Dot': field 'children': a template instance takes its components"},
        {R"({"objects": [{"name": "S", "template": "scenes/startup.json"}]})",
         "levels/broken.json: object 'S': field 'template': scenes/startup.json: a template holds exactly "
         "one "
         "root object"},
        {R"({"objects": [{"name": "Z", "template": "/dev/zero"}]})",
         "levels/broken.json: object 'Z': field 'template': /dev/zero: not a file"},
    };
    for (const Case& c : cases) {
        // Expected texts are matched as prefixes, so a message may go on after them. The second
        // LoadError call runs just when the check fails, because the streamed part is evaluated on
        // failure alone.
        EXPECT_EQ(LoadError(c.text).rfind(c.expected, 0), 0u) << "got: " << LoadError(c.text);
    }
}

TEST_F(SceneLoading, ABrokenFileLeavesNothingHalfBuilt) {
    // The sound objects come before the broken one, so there is something to undo. In the first
    // text the fault is a missing id, which can't be known until the whole file has been read,
    // since forward references are allowed.
    const char* cases[] = {
        R"({"objects": [{"name": "fine"}, {"name": "Hole", "components": [{"type": "Linker", "target": 99}]}]})",
        // Nested objects: the clean-up must not touch children freed with their parent.
        R"({"objects": [{"name": "root", "children": [{"name": "a", "children": [{"name": "b"}]}, {"name": "c"}]},
                        {"name": "Hole", "components": [{"type": "Linker", "speed": "fast"}]}]})",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(LoadError(text).empty());
        EXPECT_EQ(engine->activeScene().objectCount(), 0u);
        // Components are counted apart from objects: one left behind in the engine would not show
        // in the scene's object count.
        EXPECT_EQ(engine->componentCount(), 0u);
    }
}

// The asynchronous load runs a worker thread: its suite runs under ThreadSanitizer too.
class SceneLoadingThreads : public SceneLoading {};

TEST_F(SceneLoadingThreads, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    // The position in this list is the index used below: 0 is "first", 1 is "second".
    engine->scenes().SetBuildScenes(
        {{"first", SceneFile::FromText("first", R"({"objects": [{"name": "a"}]})")},
         {"second", SceneFile::FromText(
                        "second", R"({"objects": [{"name": "b", "components": [{"type": "Linker"}]}]})")}});
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    auto op = engine->scenes().LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    // Steps frames until the worker has finished its part. The bound of 200 rounds turns a stuck
    // load into a failed check below instead of a hanging test.
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) {
        StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Further frames show that the operation really waits at 0.9 and doesn't slip into activation,
    // with the old scene still active.
    StepFrames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->activeScene().name(), "first");
    op->allowSceneActivation = true;
    // One frame is enough after the release: the operation is done, the new scene is active and
    // the old scene's object is gone.
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->activeScene().name(), "second");
    EXPECT_NE(engine->Find("b"), nullptr);
    EXPECT_EQ(engine->Find("a"), nullptr);
}

TEST_F(SceneLoading, PersistentObjectsSurviveASceneSwitch) {
    engine->scenes().SetBuildScenes({{"one", SceneFile::FromText("one", R"({"objects": [{"name": "a"}]})")}});
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error));
    // Created after the load and outside the scene's file, so the reload can't bring it back;
    // finding it later means it was carried over.
    DontDestroyOnLoad(engine->CreateObject("keeper"));
    engine->scenes().LoadScene("one");
    // LoadScene is a request that is checked after a frame, unlike LoadSceneNow above, whose
    // result is used at once.
    StepFrames(1);
    EXPECT_NE(engine->Find("keeper"), nullptr);
    EXPECT_NE(engine->Find("a"), nullptr);
}

}  // namespace
