/*
 * Pins down the order in which the engine calls component hooks, from creation through frames and
 * physics steps to destruction. Recorder components append "<object>.<hook>" to the shared g_calls
 * list, and the tests compare that list, or one object's share of it, with the expected sequence.
 * Awake and OnEnable run as soon as a component is created, while Start waits for a frame in which
 * the component is enabled and its object active. The list keeps growing during a test, so tests
 * clear it where earlier calls would blur the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// Outlives the individual tests, so the HookOrder constructor empties it before each one.
std::vector<std::string> g_calls;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public Component {
public:
    std::string label;
    bool spawnInAwake = false;
    bool throwInUpdate = false;

    // Describes the type for TypeRegistry, through which the JSON scene below names it as
    // "Recorder".
    static void Reflect(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }

    void Note(const char* hook) { g_calls.push_back(gameObject().name() + "." + hook); }
    void Awake() override {
        Note("Awake");
        // Noted before the child is created, so the parent's Awake entry comes ahead of all the
        // child's entries.
        if (spawnInAwake) {
            SceneObject* child = Engine::Get().CreateObject("spawned");
            child->AddComponent<Recorder>();
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Creates a recorder on another object during its first physics step.
class SpawnerInStep : public Component {
public:
    bool done = false;
    void FixedUpdate() override {
        // FixedUpdate runs on every physics step; without this flag each step would create another
        // "late" object.
        if (done) return;
        done = true;
        Engine::Get().CreateObject("late")->AddComponent<Recorder>();
    }
};

class HookOrder : public test::EngineFixture {
protected:
    HookOrder() {
        // LoadJson finds component types by their registered name, so this has to happen before a
        // test loads its scene.
        TypeRegistry::Instance().Register<Recorder>("Recorder");
        g_calls.clear();
    }
    std::vector<std::string> CallsOf(const std::string& object) const {
        std::vector<std::string> calls;
        for (const auto& call : g_calls) {
            // rfind with position 0 matches only at the start of the string. The dot keeps an
            // object "a" from also collecting the calls of "after": "a.Update" gives "Update",
            // "after.Update" is passed over.
            if (call.rfind(object + ".", 0) == 0) calls.push_back(call.substr(object.size() + 1));
        }
        return calls;
    }
};

TEST_F(HookOrder, TwoObjectSceneRunsCreationObjectByObjectThenStartsBeforeTheFirstStep) {
    LoadJson(R"({"objects": [
        {"name": "UI", "components": [{"type": "Recorder"}]},
        {"name": "GameManager", "components": [{"type": "Recorder"}]}]})");
    // Loading alone runs the creation hooks, finishing one object before the next begins. No Start
    // appears, as no frame has run yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"UI.Awake", "UI.OnEnable", "GameManager.Awake",
                                                 "GameManager.OnEnable"}));
    g_calls.clear();
    StepPhysics(1);
    // From here the order is hook by hook: both objects get Start before either gets FixedUpdate,
    // and so on through LateUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"UI.Start", "GameManager.Start", "UI.FixedUpdate",
                                                 "GameManager.FixedUpdate", "UI.Update", "GameManager.Update",
                                                 "UI.LateUpdate", "GameManager.LateUpdate"}));
}

TEST_F(HookOrder, ObjectCreatedInsideAnotherCreationHookIsCreatedAtOnce) {
    SceneObject* parent = engine->activeScene().NewObject("first", nullptr);
    // AddComponent would run Awake at once, before spawnInAwake could be set. Attaching without
    // activation leaves time for that, and ActivateCreated then runs the hooks.
    parent->Attach(std::make_unique<Recorder>(), false);
    static_cast<Recorder*>(parent->components()[0].get())->spawnInAwake = true;
    engine->ActivateCreated({parent});
    // The child's Awake and OnEnable both complete inside the parent's Awake, so the parent's
    // OnEnable comes last.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.Awake", "spawned.Awake", "spawned.OnEnable",
                                                 "first.OnEnable"}));
}

TEST_F(HookOrder, ComponentCreatedDuringAPhysicsStepStartsBeforeItsFirstPhysicsStepHook) {
    engine->CreateObject("spawner")->AddComponent<SpawnerInStep>();
    StepPhysics(2);
    const auto late = CallsOf("late");
    // Stops the test here if there are fewer entries than the indexing below needs.
    ASSERT_GE(late.size(), 4u);
    EXPECT_EQ(late[0], "Awake");
    EXPECT_EQ(late[1], "OnEnable");
    EXPECT_EQ(late[2], "Start");  // in the first frame, before Update
    EXPECT_EQ(late[3], "Update");
    const auto firstFixed = std::find(late.begin(), late.end(), "FixedUpdate");
    const auto start = std::find(late.begin(), late.end(), "Start");
    EXPECT_LT(start - late.begin(), firstFixed - late.begin());
}

TEST_F(HookOrder, ComponentDisabledBeforeItsFirstActivationDoesNotStartUntilEnabled) {
    auto* recorder = engine->CreateObject("quiet")->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    StepFrames(3);
    // Creation had already enabled the component, hence the OnEnable and OnDisable pair. Three
    // frames while disabled add no Start.
    EXPECT_EQ(CallsOf("quiet"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
    recorder->SetEnabled(true);
    StepFrames(1);
    const auto calls = CallsOf("quiet");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Start"), 1);
    // Entries 0 to 2 are those checked above, so enabling adds OnEnable at 3 and the following
    // frame adds Start at 4.
    EXPECT_EQ(calls[3], "OnEnable");
    EXPECT_EQ(calls[4], "Start");
}

TEST_F(HookOrder, DestroyedObjectStaysAmongChildrenUntilTheFrameEndsAndGetsNoMoreHooks) {
    SceneObject* parent = engine->CreateObject("parent");
    SceneObject* child = engine->CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>();
    StepFrames(1);
    // Drops the creation hooks and the first frame's calls, so that only what follows Destroy is
    // compared.
    g_calls.clear();
    Ref<SceneObject> handle(child);
    Destroy(child);
    // Between the mark and the end of the frame the views differ: the parent still counts the
    // child and the handle still holds, but Find no longer returns it.
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_TRUE(handle);
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(engine->Find("child"), nullptr);
    StepFrames(1);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_FALSE(handle);
    // Only the destruction hooks ran: no Update or LateUpdate after the mark.
    EXPECT_EQ(CallsOf("child"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST_F(HookOrder, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto* thrower = engine->CreateObject("thrower")->AddComponent<Recorder>();
    thrower->throwInUpdate = true;
    engine->CreateObject("after")->AddComponent<Recorder>();
    StepFrames(2);
    EXPECT_TRUE(LogHas("boom"));
    // Two frames give two entries, so a component that throws is not switched off and is called
    // again in the next frame. The log names the hook by type and method.
    EXPECT_EQ(LogCount("Recorder.Update"), 2u);
    const auto after = CallsOf("after");
    EXPECT_EQ(std::count(after.begin(), after.end(), "Update"), 2);
    EXPECT_EQ(std::count(after.begin(), after.end(), "LateUpdate"), 2);
}

TEST_F(HookOrder, DeactivatingASubtreeDisablesAndReactivatingEnables) {
    SceneObject* root = engine->CreateObject("root");
    engine->CreateObject("leaf", &root->transform())->AddComponent<Recorder>();
    g_calls.clear();
    root->SetActive(false);
    // Only the root was switched off; the leaf gets OnDisable because an ancestor is inactive.
    EXPECT_EQ(CallsOf("leaf"), std::vector<std::string>{"OnDisable"});
    StepFrames(1);
    root->SetActive(true);
    StepPhysics(1);
    // No frame ran before the deactivation, so Start was still due. The frame spent inactive adds
    // nothing, and Start comes after the second OnEnable.
    EXPECT_EQ(CallsOf("leaf"), (std::vector<std::string>{"OnDisable", "OnEnable", "Start", "FixedUpdate",
                                                         "Update", "LateUpdate"}));
}

// Components without a frame hook of their own leave that hook's list after its first pass; the
// others keep being called in creation order, interleaved as before with those created later.
class UpdateOnly : public Component {
public:
    void Update() override { g_calls.push_back(gameObject().name() + ".Update"); }
};

TEST_F(HookOrder, ComponentsWithoutAFrameHookLeaveItsListAndTheRestKeepTheirOrder) {
    const auto count = [&](FrameHook hook) { return engine->ComponentsWithHook(hook); };
    // Baselines, so that components the fixture's engine may already hold do not affect the
    // expected counts.
    const std::size_t updatesBefore = count(FrameHook::Update);
    const std::size_t fixedBefore = count(FrameHook::FixedUpdate);
    for (int i = 0; i < 50; ++i) engine->CreateObject("quiet")->AddComponent<Component>();
    engine->CreateObject("a")->AddComponent<UpdateOnly>();
    engine->CreateObject("b")->AddComponent<Recorder>();
    // A new component joins every hook's list whether or not it overrides the hook: 50 plain ones
    // plus a and b make 52.
    EXPECT_EQ(count(FrameHook::Update), updatesBefore + 52);
    StepPhysics(1);
    // The first pass drops the 50 plain components and leaves a and b.
    EXPECT_EQ(count(FrameHook::Update), updatesBefore + 2);
    EXPECT_EQ(count(FrameHook::FixedUpdate), fixedBefore + 1);  // only the recorder has one
    engine->CreateObject("c")->AddComponent<UpdateOnly>();
    g_calls.clear();
    StepPhysics(1);
    // There is no Start entry: b had its own in the previous step, and UpdateOnly records nothing
    // but Update. Created after the lists were trimmed, c still comes behind a and b.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.FixedUpdate", "a.Update", "b.Update", "c.Update",
                                                 "b.LateUpdate"}));
}

}  // namespace
