/*
 * Checks the scene writer by round trips: a scene is loaded, written to text, loaded again, and
 * the result is compared as objects or as bytes. kLevel is the shared sample, with references in
 * and out of a tree, a derived component, a stored call and assets; Keeper and LoudKeeper carry
 * the fields under test. LoadText puts the written tree into the same scene as the original, so
 * pointer comparisons show whether a reference leads into the new tree. Other tests look at the
 * text itself: number form, key order, ids, kept angles and template instances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneWriter.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// The values have a gap, so the 3 in the file can be matched by value but not by position in the
// list.
enum class Mood { Calm = 0, Angry = 3 };

struct Stop {
    Vector3 point;
    bool bezier = false;
    static void Reflect(TypeBuilder<Stop>& t) {
        t.Field("point", &Stop::point).Field("bezier", &Stop::bezier);
    }
};

class Keeper : public Component {
public:
    int runs = 0;
    float speed = 1.0f;
    // Float and double are both given 0.1 in kLevel. A float widened to double before printing
    // would show as 0.10000000149, which the text test below rules out.
    double exact = 0.0;
    std::string label;
    Mood mood = Mood::Calm;
    Color tint;
    Quaternion turn;
    Ref<SceneObject> target;
    Ref<Keeper> partner;
    std::vector<Stop> stops;
    std::vector<Ref<SceneObject>> points;
    TemplateRef spawn;
    // Does nothing; it is there for the button's stored call to name.
    void Poke() {}
    static void Reflect(TypeBuilder<Keeper>& t) {
        t.Field("runs", &Keeper::runs)
            .Field("speed", &Keeper::speed)
            .Field("exact", &Keeper::exact)
            .Field("label", &Keeper::label)
            .Field("mood", &Keeper::mood)
            .Field("tint", &Keeper::tint)
            .Field("turn", &Keeper::turn)
            .Field("target", &Keeper::target)
            .Field("partner", &Keeper::partner)
            .Field("stops", &Keeper::stops)
            .Field("points", &Keeper::points)
            .Field("spawn", &Keeper::spawn)
            .Method("Poke", &Keeper::Poke);
    }
};

// A derived type: the base's fields come first in the file.
class LoudKeeper : public Keeper {
public:
    float volume = 0.0f;
    static void Reflect(TypeBuilder<LoudKeeper>& t) { t.Field("volume", &LoudKeeper::volume); }
};

// Most tests write just the "root" tree, so links to object 1 lead out of it. "partner" 5 puts a
// LoudKeeper into a Ref to its base type, and "spawn" appears in both its forms: an asset path in
// the Keeper and the id of an object in this file in the LoudKeeper.
constexpr const char* kLevel = R"({"objects": [
  {"id": 1, "name": "outside"},
  {"id": 2, "name": "root", "tag": "Holable", "layer": 8, "position": [1, 0.1, -3.25],
   "rotation": [10, 90, 0], "scale": [0.3, 0.3, 0.3], "components": [
     {"type": "Keeper", "id": 3, "runs": 7, "speed": 0.1, "exact": 0.1, "label": "a \"quoted\" name",
      "mood": 3, "tint": [1, 0.5, 0.25, 0.75], "turn": [0, 45, 0], "target": 4, "partner": 5,
      "stops": [{"point": [0, 0, 5], "bezier": true}, {"point": [3, 0, 5]}],
      "points": [4, 1], "spawn": "templates/dot.json"},
     {"type": "MeshRenderer", "mesh": "Cube", "material": "materials/blocks.json"},
     {"type": "Rigidbody", "enabled": false, "isKinematic": true}],
   "children": [
     {"id": 4, "name": "child", "active": false, "components": [
       {"type": "LoudKeeper", "id": 5, "volume": 1e-05, "target": 1, "partner": 3, "spawn": 2}]},
     {"name": "button", "components": [
       {"type": "Button", "onClick": [{"target": 3, "method": "Poke"}]}]}]}]})";

class SceneWriting : public test::EngineFixture {
protected:
    SceneWriting() {
        TypeRegistry& registry = TypeRegistry::Instance();
        RegisterRenderTypes(registry);
        RegisterPhysicsTypes(registry);
        RegisterUiTypes(registry);
        registry.Register<Keeper>("Keeper");
        // Naming Keeper as the base is what lets a LoudKeeper entry hold fields such as "target"
        // and "spawn"; its own Reflect lists "volume" alone.
        registry.Register<LoudKeeper, Keeper>("LoudKeeper");
    }

    // Loads written text into the scene and returns the new roots.
    std::vector<SceneObject*> LoadText(const std::string& text) {
        std::vector<SceneObject*> roots;
        for (SceneObject* object : LoadJson(text, "written.json")) {
            // LoadJson also returns the children, so those with a parent are dropped. What is left
            // are the new roots in file order, without objects from earlier loads.
            if (!object->transform().parent()) roots.push_back(object);
        }
        return roots;
    }
};

}  // namespace

TEST_F(SceneWriting, WrittenTreesLoadBackWithTheSameObjectsFieldsAndReferences) {
    auto created = LoadJson(kLevel);
    SceneObject* root = created[1];
    // The originals stay alive while the text is loaded back. A reference that still led to them
    // would differ from the pointers taken from the copy below.
    const std::string text = SceneWriter::ToText({root});

    const auto roots = LoadText(text);
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* copy = roots[0];
    EXPECT_EQ(copy->name(), "root");
    EXPECT_EQ(copy->tag(), "Holable");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 0.1f, -3.25f));
    EXPECT_EQ(copy->transform().localScale(), Vector3(0.3f, 0.3f, 0.3f));
    const Vector3 euler = copy->transform().localEulerAngles();
    // Angles taken from a rotation carry rounding, hence the tolerance. Position and scale are
    // stored as numbers and must come back exactly.
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);

    auto* keeper = copy->GetComponent<Keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->runs, 7);
    // Compared exactly: the short "0.1" in the text has to read back as the same float, and the
    // next line asks the same of the double.
    EXPECT_EQ(keeper->speed, 0.1f);
    EXPECT_EQ(keeper->exact, 0.1);
    EXPECT_EQ(keeper->label, "a \"quoted\" name");
    EXPECT_EQ(keeper->mood, Mood::Angry);
    EXPECT_EQ(keeper->tint, Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_NEAR(keeper->turn.EulerAngles().y, 45.0f, 1e-3f);
    ASSERT_EQ(keeper->stops.size(), 2u);
    EXPECT_EQ(keeper->stops[0].point, Vector3(0, 0, 5));
    EXPECT_TRUE(keeper->stops[0].bezier);
    EXPECT_FALSE(keeper->stops[1].bezier);
    EXPECT_EQ(keeper->spawn.path, "templates/dot.json");

    // References inside the written tree point at the loaded copies; the one outside is gone.
    SceneObject* child = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(keeper->target.get(), child);
    EXPECT_EQ(keeper->partner.get(), child->GetComponent<LoudKeeper>());
    // The link to "outside" becomes an empty entry instead of being dropped, so the list keeps its
    // length and the positions of the others.
    ASSERT_EQ(keeper->points.size(), 2u);
    EXPECT_EQ(keeper->points[0].get(), child);
    EXPECT_EQ(keeper->points[1].get(), nullptr);
    auto* loud = child->GetComponent<LoudKeeper>();
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(loud->volume, 1e-5f);
    EXPECT_EQ(loud->partner.get(), keeper);
    EXPECT_EQ(loud->spawn.object.get(), copy);  // an object of the file used as a template

    EXPECT_FALSE(copy->GetComponent<Rigidbody>()->enabled());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial()->assetPath, "materials/blocks.json");
    // The button was the second child in kLevel, so finding it at index 1 also shows that the
    // order of children is kept.
    auto* button = copy->transform().GetChild(1)->gameObject().GetComponent<Button>();
    ASSERT_EQ(button->onClick.persistentCalls.Count(), 1u);
    // Stored calls hold references too, and theirs must lead to the copy's Keeper like the fields
    // above.
    EXPECT_EQ(button->onClick.persistentCalls.calls()[0].target.get(), keeper);
}

TEST_F(SceneWriting, TheSameObjectsGiveTheSameBytesAndAReadFileWritesBackUnchanged) {
    auto created = LoadJson(kLevel);
    const std::string first = SceneWriter::ToText({created[1]});
    EXPECT_EQ(SceneWriter::ToText({created[1]}), first);
    const auto roots = LoadText(first);
    // Load and write must be a fixed point: if they altered anything, saving an untouched level
    // would change its file.
    EXPECT_EQ(SceneWriter::ToText({roots[0]}), first);
}

// Angles are written as the file gave them (to a ten-thousandth, in 0..360), not as taken apart from
// the rotation: near a pitch of 90 degrees those would move a little with every save.
TEST_F(SceneWriting, RotationsKeepTheirAnglesThroughEverySave) {
    struct Case {
        const char* given;
        const char* written;
    };
    // The second row rounds to four decimals: 89.00013 becomes 89.0001. In the third, -90 and 370
    // are brought into range as 270 and 10, and -0.00004 is rounded to a plain 0, not to 360 or a
    // negative zero.
    const Case cases[] = {
        {"[91, 5, 0]", "[91, 5, 0]"},
        {"[89.00013, 30, 10]", "[89.0001, 30, 10]"},
        {"[-90, 370, -0.00004]", "[270, 10, 0]"},
    };
    for (const Case& c : cases) {
        const std::string file =
            std::string(R"({"objects": [{"name": "turned", "rotation": )") + c.given + "}]}";
        std::string text = SceneWriter::ToText({LoadText(file)[0]});
        EXPECT_NE(text.find(std::string("\"rotation\": ") + c.written), std::string::npos) << c.given << text;
        // Since a pass has to give back exactly the text it loaded, saving any number of times
        // leaves the angles alone.
        for (int save = 0; save < 3; ++save)
            EXPECT_EQ(SceneWriter::ToText({LoadText(text)[0]}), text) << c.given;
    }
    // A rotation changed since the load is written from the rotation itself.
    SceneObject* turned = LoadText(R"({"objects": [{"name": "turned", "rotation": [0, 45, 0]}]})")[0];
    // The angles remembered from the file, 45 here, no longer describe the rotation once it is set
    // from code. Writing them would lose the change, so 90 has to come out.
    turned->transform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_NE(SceneWriter::ToText({turned}).find("\"rotation\": [0, 90, 0]"), std::string::npos);
}

TEST_F(SceneWriting, TextHasShortNumbersStableKeysAndIdsOnlyWhereReferenced) {
    auto created = LoadJson(kLevel);
    const std::string text = SceneWriter::ToText({created[1]});
    EXPECT_NE(text.find("\"speed\": 0.1,"), std::string::npos) << text;
    // The start of what a float 0.1 looks like with too many digits, whether it is printed as
    // 0.10000000149 or padded with zeros.
    EXPECT_EQ(text.find("0.1000000"), std::string::npos) << text;
    EXPECT_NE(text.find("\"volume\": 1E-05"), std::string::npos) << text;
    EXPECT_NE(text.find("\"position\": [1, 0.1, -3.25]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"rotation\": [10, 90, 0]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"tint\": [1, 0.5, 0.25, 0.75]"), std::string::npos) << text;
    // Declaration order, the base type's fields first.
    const auto runs = text.find("\"runs\"");
    const auto spawn = text.find("\"spawn\"", runs);
    const auto volume = text.find("\"volume\"");
    EXPECT_LT(runs, text.find("\"speed\""));
    EXPECT_LT(text.find("\"points\""), spawn);
    EXPECT_LT(text.rfind("\"spawn\""), volume);
    // The referenced root, keeper, child and loud keeper are numbered; the renderer and button not.
    EXPECT_NE(text.find("\"id\": 4"), std::string::npos);
    // Ids are numbered afresh for the written tree and not taken over from the loaded file. Four
    // things are referenced, so the numbers stop at 4; the child, which was 4 in kLevel, is now 3,
    // as the "points" list shows with null for the object left outside.
    EXPECT_EQ(text.find("\"id\": 5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"points\": [3, null]"), std::string::npos) << text;
    // Defaults are left out.
    EXPECT_EQ(text.find("\"Untagged\""), std::string::npos);
}

TEST_F(SceneWriting, DestroyedObjectsAreLeftOutAndWholeScenesAreWritten) {
    auto created = LoadJson(kLevel);
    // No frame is stepped between this call and the write, so the writer itself has to leave out
    // an object whose destruction was requested.
    engine->Destroy(&created[1]->transform().GetChild(1)->gameObject());
    const std::string text = SceneWriter::SceneText(engine->activeScene());
    EXPECT_EQ(text.find("\"button\""), std::string::npos);
    EXPECT_NE(text.find("\"outside\""), std::string::npos);
    // Both roots are written, so the reference to "outside" survives this time.
    const auto roots = LoadText(text);
    ASSERT_EQ(roots.size(), 2u);
    // The same entry was empty when "root" was written alone: whether a link is kept depends on
    // which trees are written together.
    EXPECT_EQ(roots[1]->GetComponent<Keeper>()->points[1].get(), roots[0]);
}

TEST_F(SceneWriting, WriteFileReplacesTheFileAtomically) {
    testsupport::TempDataFolder folder;
    auto created = LoadJson(kLevel);
    const auto path = folder.path() / "level.json";
    std::string error;
    // An assertion, because the rest of the test reads the file this call creates.
    ASSERT_TRUE(SceneWriter::WriteFile(path, {created[1]}, &error)) << error;
    // Binary mode keeps line ends as they are on disk, so the comparison with ToText is byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), SceneWriter::ToText({created[1]}));
    // WriteFile does not create folders: with no "missing" folder it returns false and puts the
    // path into the error text.
    EXPECT_FALSE(SceneWriter::WriteFile(folder.path() / "missing" / "level.json", {created[1]}, &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(SceneWriting, ATemplateInstanceIsWrittenAsItsEntryAndCopiesStayInstances) {
    // The template's root is turned (90, 0, 0); this instance is not: every own value is written.
    auto created = LoadJson(R"({"objects": [
      {"id": 7, "template": "templates/dot.json", "name": "Dot A", "position": [1, 0, 2], "rotation": [0, 0, 0]},
      {"name": "keeper", "components": [{"type": "Keeper", "target": 7}]}]})");
    SceneObject* dot = created[0];
    // The copy must remember its template as well. Otherwise the writer would have to spell out
    // its components, and the search for "SpriteRenderer" below would find them.
    SceneObject* copy = Instantiate(*dot);
    copy->SetName("Dot B");
    // The order given here is the order of the roots after loading: 0 and 2 are the dots, 1 is the
    // keeper. The keeper is taken from the back of the list, which holds however many objects the
    // template puts in between.
    const std::string text = SceneWriter::ToText({dot, created.back(), copy});
    EXPECT_EQ(text.find("SpriteRenderer"), std::string::npos) << "the inside comes from the template:\n"
                                                              << text;
    const auto roots = LoadText(text);
    ASSERT_EQ(roots.size(), 3u);
    for (SceneObject* instance : {roots[0], roots[2]}) {
        EXPECT_EQ(instance->templatePath(), "templates/dot.json");
        EXPECT_NE(instance->GetComponent<SpriteRenderer>(), nullptr);
        // A rotation of zero has to be written here even though it would be a default elsewhere:
        // left out, the instance would take the template's 90 degrees.
        EXPECT_NEAR(instance->transform().eulerAngles().x, 0.0f, 1e-3f) << "the instance's own rotation";
    }
    EXPECT_EQ(roots[0]->name(), "Dot A");
    EXPECT_EQ(roots[2]->name(), "Dot B");
    EXPECT_EQ(roots[0]->transform().position(), Vector3(1, 0, 2));
    EXPECT_EQ(roots[1]->GetComponent<Keeper>()->target.get(), roots[0]) << "a reference to it is its id";
    // Instances obey the same fixed point as plain objects: loading the entry and writing it again
    // gives the same bytes.
    EXPECT_EQ(SceneWriter::ToText({roots[0], roots[1], roots[2]}), text);
}
