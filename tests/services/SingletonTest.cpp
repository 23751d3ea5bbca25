/*
 * Checks singletons that live as components on scene objects, and plain ones made without an
 * engine. The typed tests run the same cases for both component probes, each on a fresh engine:
 * finding, creating, replacing after destruction, and naming the host. The last two use a bare
 * TEST, since the fixture would start an engine: one looks up before, during and after an engine's
 * life, the other compares the two namespaces.
 */
#include <gtest/gtest.h>

#include "services/Singleton.h"
#include "services/SingletonCpro.h"
#include "services/SingletonMono.h"
#include "ServiceSceneFixture.h"

namespace {

class MonoProbe : public Tandrel::Utils::SingletonMono<MonoProbe> {
public:
    void Awake() override { ++awakes; }
    int awakes = 0;
};

class CproProbe : public Tandrel::CrossPromotion::SingletonCpro<CproProbe> {};

struct PlainProbe {
    int value = 0;
};

template <class T>
class ComponentSingleton : public servicetest::ServiceSceneFixture {};
using Bases = ::testing::Types<MonoProbe, CproProbe>;
TYPED_TEST_SUITE(ComponentSingleton, Bases);

TYPED_TEST(ComponentSingleton, ReturnsTheComponentAlreadyInTheScene) {
    hole::SceneObject* host = this->engine->CreateObject("Host");
    TypeParam* existing = host->AddComponent<TypeParam>();
    // Counted after the host exists, so a lookup that wrongly created a second object would raise
    // it.
    const std::size_t objects = this->engine->activeScene().objectCount();
    EXPECT_EQ(TypeParam::Instance(), existing);
    EXPECT_EQ(TypeParam::instance(), existing);
    EXPECT_TRUE(TypeParam::IsInstanceValid());
    EXPECT_EQ(this->engine->activeScene().objectCount(), objects);
}

TYPED_TEST(ComponentSingleton, CreatesItsOwnObjectWhenThereIsNone) {
    TypeParam* made = TypeParam::Instance();
    ASSERT_NE(made, nullptr);
    const std::string expected = "[@" + hole::TypeNames::Of(typeid(TypeParam)) + "]";
    EXPECT_EQ(made->gameObject().name(), expected);
    EXPECT_EQ(TypeParam::Instance(), made);
    // The scene starts empty, so a count of 1 means the second lookup created nothing.
    EXPECT_EQ(this->engine->activeScene().objectCount(), 1u);
}

TYPED_TEST(ComponentSingleton, ADestroyedHostIsReplacedByAnotherOrAFreshOne) {
    TypeParam* first = TypeParam::Instance();
    hole::SceneObject* other = this->engine->CreateObject("Other");
    // Added while the first is still alive, so there is a second component to fall back on.
    TypeParam* second = other->template AddComponent<TypeParam>();
    hole::Destroy(&first->gameObject());
    // Marked at once: no longer valid, even before it is removed at the end of the frame.
    EXPECT_FALSE(TypeParam::IsInstanceValid());
    EXPECT_EQ(TypeParam::Instance(), second);
    hole::Destroy(other);
    this->engine->Step();
    EXPECT_FALSE(TypeParam::IsInstanceValid());
    TypeParam* fresh = TypeParam::Instance();
    ASSERT_NE(fresh, nullptr);
    // Compares names, not pointers, because a new component may reuse a freed address.
    EXPECT_NE(fresh->gameObject().name(), "Other");
    EXPECT_TRUE(TypeParam::IsInstanceValid());
}

TYPED_TEST(ComponentSingleton, ResetNamesTheHostAfterTheType) {
    hole::SceneObject* host = this->engine->CreateObject("GameObject");
    host->AddComponent<TypeParam>()->Reset();
    EXPECT_EQ(host->name(), hole::TypeNames::Of(typeid(TypeParam)));
}

TEST(ComponentSingletonOutsideTheGame, LowerCaseInstanceYieldsNoneWithoutARunningEngine) {
    // Precondition: an engine left running by an earlier test would make the null checks below
    // meaningless.
    ASSERT_EQ(hole::Engine::TryGet(), nullptr);
    EXPECT_EQ(MonoProbe::instance(), nullptr);
    EXPECT_EQ(MonoProbe::Instance(), nullptr);
    EXPECT_FALSE(MonoProbe::IsInstanceValid());
    {
        hole::Engine running;
        // The same call creates once an engine runs, and runs the component's creation hook.
        MonoProbe* made = MonoProbe::instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->awakes, 1);
    }
    // The engine died with the block, so the instance made in it must no longer count as valid.
    EXPECT_FALSE(MonoProbe::IsInstanceValid());
}

TEST(PlainSingleton, MakesOneInstanceInEachNamespace) {
    PlainProbe* utils = Tandrel::Utils::Singleton<PlainProbe>::Instance();
    utils->value = 4;
    EXPECT_EQ(Tandrel::Utils::Singleton<PlainProbe>::instance(), utils);
    PlainProbe* cpro = Tandrel::CrossPromotion::Singleton<PlainProbe>::Instance();
    EXPECT_EQ(Tandrel::CrossPromotion::Singleton<PlainProbe>::Instance(), cpro);
    // Still 0 although the other instance holds 4, so the two share no state.
    EXPECT_EQ(cpro->value, 0);
    EXPECT_EQ(Tandrel::Utils::Singleton<PlainProbe>::Instance()->value, 4);
}

}  // namespace
