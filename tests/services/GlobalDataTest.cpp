/*
 * Checks that an object with GlobalData outlives scene loads and that its name admits one living
 * object at a time. Two build scenes are loaded in turn: "first" contains the object and "other"
 * is empty, so going back to "first" produces a duplicate. GlobalData::cache, keyed by object
 * name, decides which object stays.
 */
#include <gtest/gtest.h>

#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "services/GlobalData.h"
#include "ServiceSceneFixture.h"

namespace {

using Tandrel::Utils::GlobalData;

// Counts its creation hooks, to show that a destroyed duplicate gets no more of them.
class Witness : public hole::Component {
public:
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    // Static, because a destroyed duplicate takes its members with it. The fixture sets both
    // counts to zero for each test.
    static inline int awakes = 0;
    static inline int starts = 0;
};

class GlobalDataTest : public servicetest::ServiceSceneFixture {
protected:
    GlobalDataTest() {
        hole::TypeRegistry::Instance().Register<Witness>("GlobalDataWitness");
        Witness::awakes = Witness::starts = 0;
        const std::string scene =
            R"({"objects": [{"name": "Services", "components": [{"type": "GlobalData"}, {"type": "GlobalDataWitness"}]},
                            {"name": "Level"}]})";
        engine->scenes().SetBuildScenes(
            {{"first", hole::SceneFile::FromText("first", scene)},
             {"other", hole::SceneFile::FromText("other", R"({"objects": []})")}});
    }
    void Load(int index) {
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(index, error)) << error;
        // The step lets Start run and deferred destruction finish before the test looks.
        engine->Step();
    }
};

TEST_F(GlobalDataTest, KeepsItsObjectAcrossSceneLoadsAndDestroysALaterDuplicate) {
    Load(0);
    hole::SceneObject* kept = engine->Find("Services");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(&kept->scene(), &engine->persistentScene());
    EXPECT_EQ(GlobalData::cache.at("Services").get(), kept);
    Load(1);
    EXPECT_EQ(engine->Find("Services"), kept);
    EXPECT_EQ(engine->Find("Level"), nullptr);
    // The first scene again: its copy of "Services" goes, the kept one stays.
    Load(0);
    EXPECT_EQ(engine->Find("Services"), kept);
    EXPECT_NE(engine->Find("Level"), nullptr);
    EXPECT_EQ(engine->persistentScene().rootObjects().size(), 1u);
    // Still 1 after the second load of "first": GlobalData stands before the witness in the
    // component list and removes the duplicate before the witness wakes.
    EXPECT_EQ(Witness::awakes, 1);
    EXPECT_EQ(Witness::starts, 1);
    EXPECT_EQ(engine->FindObjectsOfType<Witness>().size(), 1u);
}

TEST_F(GlobalDataTest, ANameWhoseObjectIsGoneIsKeptAfresh) {
    Load(0);
    // The cache may still hold an entry for "Services", but its object is gone. Such an entry must
    // not make the next load treat the new object as a duplicate.
    hole::Destroy(engine->Find("Services"));
    engine->Step();
    Load(0);
    hole::SceneObject* again = engine->Find("Services");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GlobalData::cache.at("Services").get(), again);
}

}  // namespace
