// The editor's registry and undo history, driven through the calls the tools make.

#include <gtest/gtest.h>

#include "editor/DrawHolePathHandler.h"
#include "editor/EditorCopy.h"
#include "editor/EditorToolsFixture.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "paths/EnemyTrain.h"
#include "paths/MovingItem.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"

using hole::SceneObject;
using hole::Vector3;
using Type = UndoHandler::UndoType;

namespace {

// Drives the registry and the undo history without mouse tools: a helper places or deletes an
// object, the test tells the history, then undoes and looks at what is registered. The two
// handlers share the editor object and are reached through their static Instance; the path handler
// is there for the events that replace the hole path. A deletion is remembered as a hidden,
// inactive copy, from which undo makes a new object. Pointers to a deleted object are therefore of
// no use after an undo, and the tests look objects up in the registry again.
constexpr const char* kHistory = R"({"objects": [
  {"name": "Editor", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler"}]},
  {"name": "Hole Path", "components": [{"type": "LineRenderer"}, {"type": "DrawHolePathHandler"}]}]})";

class UndoHistory : public editortest::EditorToolsFixture {
protected:
    // The static registry is emptied before the scene loads, so entries of an earlier test cannot
    // be counted. The two Instance pointers are read only after a frame has passed.
    UndoHistory() {
        SaveHandler::objects.clear();
        Load(kHistory);
        StepFrames(1);
        undo = UndoHandler::Instance.get();
        registry = SaveHandler::Instance.get();
    }
    ~UndoHistory() override { SaveHandler::objects.clear(); }

    // A placed object: a root with a kinematic body and its collision volume on a child, as the
    // tools leave it; registered.
    SceneObject* Place(Vector3 at, const std::string& name = "Block") {
        SceneObject* root = engine->CreateObject(name);
        root->transform().SetPosition(at);
        SceneObject* body = engine->CreateObject("Body", &root->transform());
        body->AddComponent<hole::BoxCollider>();
        // Only the registry learns of the object. A test that wants the placement undone must tell
        // the history itself.
        registry->AddObject(root);
        return root;
    }
    SceneObject* PlaceTemplate(const std::string& path, Vector3 at) {
        SceneObject* root = hole::Instantiate(hole::TemplateRef::FromFile(path));
        root->transform().SetPosition(at);
        registry->AddObject(root);
        return root;
    }
    // Click-delete and the erase brush: registry out, history told, object destroyed.
    void ClickDelete(SceneObject* object) {
        registry->RemoveObject(object);
        // Must come before Destroy: the history copies the object and notes its position while it
        // still exists.
        undo->AddDeliteEvent(object);
        engine->Destroy(object);
        // Lets the destruction take effect, including that of a hidden copy which this deletion
        // has replaced.
        StepFrames(1);
    }
    void Erase(SceneObject* object) {
        registry->RemoveObject(object);
        // Adds to the record of the current erase stroke instead of replacing the single
        // click-delete record. Call StartMultipleDeliteEvent before the first object of a stroke.
        undo->AddMultipleDeliteEvent(object);
        engine->Destroy(object);
        StepFrames(1);
    }
    std::vector<SceneObject*> Registered() const { return SaveHandler::LiveObjects(); }

    UndoHandler* undo = nullptr;
    SaveHandler* registry = nullptr;
};

}  // namespace

TEST_F(UndoHistory, TheRegistryHoldsDuplicatesAndRemovesOneEntryAtATime) {
    SceneObject* cube = Place({1, 0, 0});
    // Place has already registered the cube, so this makes a second entry for the same object.
    registry->AddObject(cube);
    // Two entries allow two successful removals; the third finds nothing and returns false.
    EXPECT_TRUE(registry->RemoveObject(cube));
    EXPECT_TRUE(registry->Contains(cube));
    EXPECT_TRUE(registry->RemoveObject(cube));
    EXPECT_FALSE(registry->RemoveObject(cube));
    EXPECT_TRUE(SaveHandler::objects.empty());
    registry->DeliteAll();  // empty: nothing happens
    // DeliteAll works through the registry, so an object that has been taken out of it survives.
    EXPECT_FALSE(cube->IsDestroyed());
    registry->AddObject(cube);
    registry->DeliteAll();
    // No frame has passed: an object counts as destroyed as soon as Destroy is called, though it
    // is freed later.
    EXPECT_TRUE(cube->IsDestroyed());
    EXPECT_TRUE(SaveHandler::objects.empty());
}

TEST_F(UndoHistory, APlacedCubeIsUndoneOnce) {
    SceneObject* cube = Place({2, 0.5f, 3});
    undo->RegisterEvent(cube);
    undo->UndoLastEvent();
    EXPECT_TRUE(cube->IsDestroyed());
    EXPECT_FALSE(registry->Contains(cube));
    EXPECT_FALSE(undo->HasUndo);
    EXPECT_EQ(undo->CurrentUndo, Type::None);
    // Registered but not told to the history. If the used-up event were still remembered, or undo
    // simply took the newest object, this one would suffer.
    SceneObject* other = Place({0, 0, 0});
    undo->UndoLastEvent();  // nothing remembered: nothing happens
    EXPECT_FALSE(other->IsDestroyed());
}

TEST_F(UndoHistory, APaintedStrokeIsUndoneWhole) {
    std::vector<SceneObject*> cubes = {Place({0, 0, 0}), Place({1, 0, 0}), Place({2, 0, 0})};
    // The first cube opens the stroke and the others join it, so a single undo has to take away
    // all three.
    undo->StartEventMultiple(cubes[0]);
    undo->AddEventMultiple(cubes[1]);
    undo->AddEventMultiple(cubes[2]);
    undo->UndoLastEvent();
    for (SceneObject* cube : cubes) EXPECT_TRUE(cube->IsDestroyed());
    EXPECT_TRUE(SaveHandler::objects.empty());
    EXPECT_TRUE(undo->LastSpawnedStroke.empty());
}

TEST_F(UndoHistory, AClickDeleteIsUndoneByACopyWhereTheObjectStoodAndTheHiddenCopyStays) {
    SceneObject* cube = Place({4, 0.5f, -2});
    ClickDelete(cube);
    SceneObject* hidden = undo->LastDelitedObject.go.get();
    ASSERT_NE(hidden, nullptr);
    // The copy is parked far below the level, so the place where the object stood has to be kept
    // separately in pos.
    EXPECT_EQ(hidden->transform().position(), Vector3(0, -100, 0));
    EXPECT_EQ(undo->LastDelitedObject.pos, Vector3(4, 0.5f, -2));
    undo->UndoLastEvent();
    ASSERT_EQ(Registered().size(), 1u);
    // Undo places the object from pos. Taking the hidden copy's own position would put it at y =
    // -100.
    EXPECT_EQ(Registered()[0]->transform().position(), Vector3(4, 0.5f, -2));
    EXPECT_TRUE(Registered()[0]->activeInHierarchy());
    // Undo hands out another copy and keeps the hidden one. The extra frames would reveal a
    // destruction that was only scheduled.
    StepFrames(2);
    ASSERT_TRUE(undo->LastDelitedObject.go);
    EXPECT_EQ(undo->LastDelitedObject.go->transform().position(), Vector3(0, -100, 0));
}

TEST_F(UndoHistory, OfTwoClickDeletesOnlyTheSecondIsUndoneAndTheFirstHiddenCopyGoes) {
    SceneObject* first = Place({1, 0, 0}, "First");
    SceneObject* second = Place({2, 0, 0}, "Second");
    ClickDelete(first);
    // A Ref turns empty when its object is freed, which makes it usable for the check below; a raw
    // pointer would dangle.
    hole::Ref<SceneObject> firstHidden = undo->LastDelitedObject.go;
    ClickDelete(second);
    EXPECT_FALSE(firstHidden);  // freed at the end of the frame of the second delete
    undo->UndoLastEvent();
    ASSERT_EQ(Registered().size(), 1u);
    EXPECT_EQ(Registered()[0]->name(), "Second");
    // The second deletion replaced the first, so nothing is left to undo and First stays deleted.
    undo->UndoLastEvent();
    EXPECT_EQ(Registered().size(), 1u);
}

TEST_F(UndoHistory, AfterAStrokeAndAClickDeleteOnlyTheDeleteIsUndone) {
    SceneObject* target = Place({5, 0, 5}, "Target");
    std::vector<SceneObject*> stroke = {Place({0, 0, 0}), Place({1, 0, 0})};
    undo->StartEventMultiple(stroke[0]);
    undo->AddEventMultiple(stroke[1]);
    ClickDelete(target);
    undo->UndoLastEvent();
    // Two cubes of the stroke plus the restored target. The deletion pushed the stroke out of the
    // history, so undo no longer reaches the cubes.
    EXPECT_EQ(Registered().size(), 3u);
    for (SceneObject* cube : stroke) EXPECT_FALSE(cube->IsDestroyed());
}

TEST_F(UndoHistory, StartingANewHolePathAndUndoingBringsTheOldPointsBack) {
    DrawHolePathHandler::path = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    // What starting a new path does: the old points go to the history, the list empties.
    undo->AddSetPathEvent(DrawHolePathHandler::path);
    // Overwrites the static list, so the history must hold its own copy of the old points. Undo
    // replaces the whole list: three points are expected, not four.
    DrawHolePathHandler::path = {{5, 0, 5}};
    undo->UndoLastEvent();
    EXPECT_EQ(DrawHolePathHandler::path, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
}

TEST_F(UndoHistory, UndoAfterDeliteAllDestroysNothingFurther) {
    SceneObject* cube = Place({1, 0, 1});
    undo->RegisterEvent(cube);
    // Destroys the cube without telling the history, so the remembered event now points to an
    // object that is gone. Undo has to accept that and must not pick another object instead.
    registry->DeliteAll();
    StepFrames(1);
    SceneObject* later = Place({2, 0, 2});
    undo->UndoLastEvent();
    EXPECT_FALSE(later->IsDestroyed());
    EXPECT_EQ(Registered().size(), 1u);
}

TEST_F(UndoHistory, AnEraseStrokeIsUndoneAndANewStrokeStartsItsRecordAfresh) {
    SceneObject* a = Place({0, 0, 0}, "A");
    SceneObject* b = Place({1, 0, 0}, "B");
    SceneObject* c = Place({2, 0, 0}, "C");
    undo->StartMultipleDeliteEvent();
    Erase(a);
    // Taken while the first stroke is still on record, to watch its hidden copy being freed once
    // the next stroke starts.
    hole::Ref<SceneObject> hiddenA = undo->LastDelitedStroke[0].go;
    // A second stroke: the first stroke's record goes, so undo brings back only the second's.
    undo->StartMultipleDeliteEvent();
    // The old copy is freed at the end of the frame, so the check would come too early without
    // this step.
    StepFrames(1);
    EXPECT_FALSE(hiddenA);
    Erase(b);
    Erase(c);
    undo->UndoLastEvent();
    std::vector<std::string> names;
    for (SceneObject* object : Registered()) names.push_back(object->name());
    // The objects return in the order they were erased, and A stays away because its record was
    // dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Registered()[1]->transform().position(), Vector3(2, 0, 0));
    // Unlike the click-delete record, whose hidden copy stays after an undo, the stroke's record
    // is emptied.
    EXPECT_TRUE(undo->LastDelitedStroke.empty());
}

TEST_F(UndoHistory, HiddenCopiesDoNotRunAndRestoredOnesTakeTheDeletedObjectsState) {
    SceneObject* mover = PlaceTemplate("templates/editor/moving_cube.json", {3, 0.225f, 0});
    auto* item = mover->GetComponentInChildren<MovingItem>();
    item->MovePath = {{3, 0.225f, 0}, {3, 0.225f, 6}};
    StepFrames(1);
    // Makes the source a running item, so a hidden copy that was not held inactive would move off
    // along its path.
    item->isStopped = false;  // as if the game had started
    const std::vector<Vector3> points = item->MovePath;
    ClickDelete(mover);
    SceneObject* hidden = undo->LastDelitedObject.go.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeInHierarchy());
    // The child is measured and not the root, because a moving part would leave a resting root
    // behind.
    const Vector3 parked = hidden->transform().GetChild(0)->position();
    StepPhysics(30);
    EXPECT_EQ(hidden->transform().GetChild(0)->position(), parked);
    // The game's start finds no moving item among the hidden copies.
    for (MovingItem* found : engine->FindObjectsOfType<MovingItem>())
        EXPECT_FALSE(EditorCopy::IsHidden(found->gameObject().transform().root().gameObject()));

    undo->UndoLastEvent();
    ASSERT_EQ(Registered().size(), 1u);
    SceneObject* restored = Registered()[0];
    // The hidden copy is inactive, yet the restored object is active, so the deleted object's own
    // active state must be remembered apart from the copy's.
    EXPECT_TRUE(restored->activeInHierarchy());
    EXPECT_EQ(restored->GetComponentInChildren<MovingItem>()->MovePath, points);

    // An object deleted while inactive comes back inactive.
    restored->SetActive(false);
    ClickDelete(restored);
    undo->UndoLastEvent();
    ASSERT_EQ(Registered().size(), 1u);
    // Tests activeSelf, the object's own switch, which has to come back as false.
    EXPECT_FALSE(Registered()[0]->activeSelf());
}

TEST_F(UndoHistory, CopiesOfARunningTrainLeaveItsSpawnedCarsOut) {
    SceneObject* train = PlaceTemplate("templates/editor/train.json", {0, 0, 4});
    // Gives the spawner time to release cars; without any, the comparison of child counts would
    // prove nothing.
    StepPhysics(3);
    auto* spawner = train->GetComponentInChildren<EnemyTrain>();
    ASSERT_FALSE(spawner->Cars().empty());
    const int childrenBefore = spawner->transform().childCount();
    const int cars = static_cast<int>(spawner->Cars().size());
    ClickDelete(train);
    SceneObject* hidden = undo->LastDelitedObject.go.get();
    // The argument true includes inactive objects in the search, which is needed because the
    // hidden copy is inactive.
    const int hiddenChildren = hidden->GetComponentInChildren<EnemyTrain>(true)->transform().childCount();
    // The spawned cars are children of the spawner, so they are subtracted: of 5 children with 2
    // cars among them, the copy would keep 3.
    EXPECT_EQ(hiddenChildren, childrenBefore - cars);
    StepPhysics(10);  // parked: the hidden spawner releases nothing
    EXPECT_EQ(hidden->GetComponentInChildren<EnemyTrain>(true)->transform().childCount(), hiddenChildren);
    undo->UndoLastEvent();
    // Read before another frame passes, so the restored spawner has had no time to release cars of
    // its own.
    auto* restored = Registered()[0]->GetComponentInChildren<EnemyTrain>();
    EXPECT_EQ(restored->transform().childCount(), hiddenChildren);
    EXPECT_TRUE(restored->Cars().empty());
}

TEST_F(UndoHistory, APruneDropsEntriesWhoseObjectsAreGone) {
    SceneObject* kept = Place({0, 0, 0});
    SceneObject* gone = Place({1, 0, 0});
    // Takes effect at once, without a frame. The static registry is not told and keeps a dead
    // entry until the prune.
    engine->DestroyImmediate(gone);
    SaveHandler::PruneDeadEntries();
    ASSERT_EQ(SaveHandler::objects.size(), 1u);
    EXPECT_EQ(SaveHandler::objects[0].get(), kept);
}

TEST_F(UndoHistory, ADeeperHistoryStepsBackThroughEventsAndThenRedoes) {
    // Room for the three events that follow: placing A, placing B and deleting A. The last is the
    // current one, which leaves two older ones.
    undo->Depth = 3;
    SceneObject* a = Place({0, 0, 0}, "A");
    undo->RegisterEvent(a);
    SceneObject* b = Place({1, 0, 0}, "B");
    undo->RegisterEvent(b);
    ClickDelete(a);
    EXPECT_EQ(undo->OlderEventCount(), 2u);

    // After the deletion the registry holds only B. This undo appends A again, and the next one
    // removes B, which leaves A alone.
    undo->UndoLastEvent();  // A is back
    undo->UndoLastEvent();  // B goes
    StepFrames(1);
    std::vector<std::string> names;
    for (SceneObject* object : Registered()) names.push_back(object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(undo->CanRedo());

    undo->RedoLastEvent();  // B again, at its place
    StepFrames(1);
    ASSERT_EQ(Registered().size(), 2u);
    // The redone object is appended, so B now comes after A although it was listed first before.
    EXPECT_EQ(Registered()[1]->name(), "B");
    EXPECT_EQ(Registered()[1]->transform().position(), Vector3(1, 0, 0));
    // A new event drops what could still be redone.
    undo->RegisterEvent(Place({2, 0, 0}, "C"));
    // Deleting A was still open for redo after B came back; placing C has to discard it.
    EXPECT_FALSE(undo->CanRedo());
}

TEST_F(UndoHistory, CtrlZUndoesAndWithDepthOneShiftDoesNotRedo) {
    // Held as a Ref so the checks can see the cube freed by undo; the raw pointer would tell
    // nothing.
    hole::Ref<SceneObject> cube(Place({0, 0, 0}));
    undo->RegisterEvent(cube.get());
    // Control is held from here on through both presses of Z. Only Shift is let go in between, so
    // it alone decides between redo and undo.
    hole::Input::InjectKeyDown(hole::KeyCode::LeftControl);
    hole::Input::InjectKeyDown(hole::KeyCode::LeftShift);
    hole::Input::InjectKeyPress(hole::KeyCode::Z);
    StepFrames(1);
    EXPECT_TRUE(cube);  // Ctrl+Shift+Z is redo, and depth 1 has none
    hole::Input::InjectKeyUp(hole::KeyCode::LeftShift);
    hole::Input::InjectKeyPress(hole::KeyCode::Z);
    // One frame covers both the key being handled and the cube being freed at its end.
    StepFrames(1);
    EXPECT_FALSE(cube);
    EXPECT_FALSE(undo->HasUndo);
}
