/*
 * Records editing events and reverses them. Recording normally starts with BeginNewEvent, which
 * with a Depth above 1 moves the remembered event from the public fields to older_ and drops
 * redo_; then the fields, CurrentUndo and HasUndo are filled. Undo passes those fields, or a
 * record taken from them, to Apply, which acts by kind and, for a deeper history, builds the
 * inverse that redo applies later. Hidden copies are owned by the record that holds them and must
 * go through DestroyHidden or Release, or they stay parked in the scene.
 */
#include "editor/UndoHandler.h"

#include "editor/DrawHolePathHandler.h"
#include "editor/EditorCopy.h"
#include "editor/PlacedRemoval.h"
#include "editor/SaveHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Input.h"

namespace {

SaveHandler* Registry() {
    return SaveHandler::Instance.get();
}

// Resets the reference too, so a second call on the same record does nothing.
void DestroyHidden(UndoHandler::DelitedObject& record) {
    if (record.go) hole::Engine::Get().Destroy(record.go.get());
    record.go.reset();
}

}  // namespace

void UndoHandler::Start() {
    Instance = hole::Ref<UndoHandler>(this);
}

void UndoHandler::Update() {
    using hole::Input;
    using hole::KeyCode;
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (!control || !Input::GetKeyDown(KeyCode::Z)) return;
    // Shift is tested inside the Ctrl+Z branch because Ctrl+Shift+Z meets the Ctrl+Z condition as
    // well.
    if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) {
        RedoLastEvent();
    } else {
        UndoLastEvent();
    }
}

// --- events ----------------------------------------------------------------------------------------

void UndoHandler::RegisterEvent(hole::SceneObject* spawned) {
    // Has to come before the fields are written: in a deeper history it moves them away, and
    // called later it would file the new event itself as an older one.
    BeginNewEvent();
    HasUndo = true;
    LastSpawnedObject = hole::Ref<hole::SceneObject>(spawned);
    CurrentUndo = UndoType::SpawnSolo;
}

void UndoHandler::StartEventMultiple(hole::SceneObject* spawned) {
    BeginNewEvent();
    // With Depth 1 BeginNewEvent returns at once and the previous stroke is still listed; without
    // the clear, one undo would take both strokes.
    LastSpawnedStroke.clear();
    CurrentUndo = UndoType::SpawnMultuple;
    HasUndo = true;
    LastSpawnedStroke.emplace_back(spawned);
}

void UndoHandler::AddEventMultiple(hole::SceneObject* spawned) {
    // A deeper history keeps strokes apart: a cube that does not continue the remembered stroke
    // starts its own event.
    if (Deep() && !(HasUndo && CurrentUndo == UndoType::SpawnMultuple)) BeginNewEvent();
    // With Depth 1 the cube is simply appended, so the list must have been started afresh by
    // StartEventMultiple.
    CurrentUndo = UndoType::SpawnMultuple;
    HasUndo = true;
    LastSpawnedStroke.emplace_back(spawned);
}

void UndoHandler::AddDeliteEvent(hole::SceneObject* delited) {
    if (!delited) return;
    BeginNewEvent();
    // Matters for Depth 1, where an undone deletion leaves its hidden copy in the field. In a
    // deeper history BeginNewEvent has already moved or released it.
    if (LastDelitedObject.go) DestroyHidden(LastDelitedObject);
    LastDelitedObject = Hide(*delited);
    HasUndo = true;
    CurrentUndo = UndoType::DeliteSolo;
}

// Sets neither CurrentUndo nor HasUndo; the first AddMultipleDeliteEvent does that once an object
// is really erased.
void UndoHandler::StartMultipleDeliteEvent() {
    BeginNewEvent();
    for (DelitedObject& record : LastDelitedStroke) DestroyHidden(record);
    LastDelitedStroke.clear();
}

void UndoHandler::AddMultipleDeliteEvent(hole::SceneObject* delited) {
    if (!delited) return;
    // For the first object after StartMultipleDeliteEvent this calls BeginNewEvent a second time,
    // which is harmless: HasUndo is false by then and the fields are empty.
    if (Deep() && !(HasUndo && CurrentUndo == UndoType::DeliteMultiple)) BeginNewEvent();
    LastDelitedStroke.push_back(Hide(*delited));
    HasUndo = true;
    CurrentUndo = UndoType::DeliteMultiple;
}

void UndoHandler::AddSetPathEvent(const std::vector<hole::Vector3>& path) {
    BeginNewEvent();
    paths = std::vector<hole::Vector3>(path.begin(), path.end());
    CurrentUndo = UndoType::SetPath;
    HasUndo = true;
}

// --- undo ------------------------------------------------------------------------------------------

void UndoHandler::UndoLastEvent() {
    if (!HasUndo) return;
    HasUndo = false;
    // Kept in a local because CurrentUndo is reset before the event is applied.
    const UndoType undone = CurrentUndo;
    CurrentUndo = UndoType::None;
    if (!Deep()) {
        // Works directly on the fields and asks for no inverse, since Depth 1 has no redo.
        Apply(undone, LastSpawnedObject, paths, LastSpawnedStroke, LastDelitedStroke, LastDelitedObject,
              nullptr);
        return;
    }
    Record current = TakeCurrent();
    // TakeCurrent has read CurrentUndo after its reset to None, so the kind is put back; with
    // None, Apply would do nothing.
    current.type = undone;
    Record inverse;
    Apply(current.type, current.spawned, current.path, current.stroke, current.delitedStroke, current.delited,
          &inverse);
    // Restored objects are fresh copies, so the hidden ones this record owns are no longer needed.
    Release(current);
    // The type is still None when nothing could be undone, for example when the placed object has
    // left the registry; such an event gets no redo entry.
    if (inverse.type != UndoType::None) redo_.push_back(std::move(inverse));
    // With Depth 3 and events A, B, C, older_ holds A and B and the fields hold C. Undoing C moves
    // B into the fields and leaves A in older_.
    if (!older_.empty()) {
        PutCurrent(std::move(older_.back()));
        older_.pop_back();
    }
}

void UndoHandler::RedoLastEvent() {
    if (!Deep() || redo_.empty()) return;
    Record again = std::move(redo_.back());
    redo_.pop_back();
    // Unlike BeginNewEvent this keeps redo_, so several undone events can be redone one after
    // another.
    if (HasUndo) older_.push_back(TakeCurrent());
    // The fields hold one event themselves, so older_ may keep Depth - 1: two records for a Depth
    // of 3.
    while (static_cast<int>(older_.size()) > Depth - 1) {
        Release(older_.front());
        older_.erase(older_.begin());
    }
    Record inverse;
    // The redo record is itself an event to undo, so applying it yields the inverse of the
    // inverse: the original event, ready to be undone again.
    Apply(again.type, again.spawned, again.path, again.stroke, again.delitedStroke, again.delited, &inverse);
    Release(again);
    PutCurrent(std::move(inverse));
}

void UndoHandler::Apply(UndoType type, hole::Ref<hole::SceneObject>& spawned,
                        std::vector<hole::Vector3>& path, std::vector<hole::Ref<hole::SceneObject>>& stroke,
                        std::vector<DelitedObject>& delitedStroke, DelitedObject& delited, Record* inverse) {
    SaveHandler* registry = Registry();
    switch (type) {
        case UndoType::SpawnSolo:
            // An object the registry no longer holds (erased since, or DeliteAll) is left alone.
            if (registry && spawned && registry->Contains(spawned.get()) &&
                registry->RemoveObject(spawned.get())) {
                // The hidden copy must be taken before the object is destroyed below.
                if (inverse) {
                    inverse->type = UndoType::DeliteSolo;
                    inverse->delited = Hide(*spawned);
                }
                PlacedRemoval::Destroy(*spawned);
            }
            break;
        case UndoType::SpawnMultuple:
            for (const hole::Ref<hole::SceneObject>& cube : stroke) {
                // A cube that RemoveObject does not report as removed is skipped, so it is neither
                // destroyed nor added to the inverse.
                if (!registry || !cube || !registry->RemoveObject(cube.get())) continue;
                if (inverse) {
                    inverse->type = UndoType::DeliteMultiple;
                    inverse->delitedStroke.push_back(Hide(*cube));
                }
                PlacedRemoval::Destroy(*cube);
            }
            stroke.clear();
            break;
        case UndoType::DeliteSolo:
            // The hidden copy stays (its line now on) until the next click-delete replaces it.
            if (delited.go) {
                // Hide switched the line off; it goes on before Restore, which copies the hidden
                // object as it stands.
                EditorCopy::SetFirstLine(*delited.go, true);
                hole::SceneObject* restored = Restore(delited);
                if (registry) registry->AddObject(restored);
                if (inverse) {
                    inverse->type = UndoType::SpawnSolo;
                    inverse->spawned = hole::Ref<hole::SceneObject>(restored);
                }
            }
            break;
        case UndoType::SetPath:
            // The present path has to be saved before it is overwritten below, as it is what a
            // redo brings back.
            if (inverse) {
                inverse->type = UndoType::SetPath;
                inverse->path = DrawHolePathHandler::path;
            }
            DrawHolePathHandler::path = std::vector<hole::Vector3>(path.begin(), path.end());
            break;
        case UndoType::DeliteMultiple:
            for (DelitedObject& record : delitedStroke) {
                if (!record.go) continue;
                EditorCopy::SetFirstLine(*record.go, true);
                hole::SceneObject* restored = Restore(record);
                if (registry) registry->AddObject(restored);
                if (inverse) {
                    inverse->type = UndoType::SpawnMultuple;
                    inverse->stroke.emplace_back(restored);
                }
                // Unlike a single deletion, the hidden copy goes right after its object is
                // restored, and the emptied list cannot restore it twice.
                DestroyHidden(record);
            }
            delitedStroke.clear();
            break;
        case UndoType::None:
            break;
    }
}

// --- the deeper history ----------------------------------------------------------------------------

void UndoHandler::BeginNewEvent() {
    if (!Deep()) return;
    // Redo records can own hidden copies, so they are released before the list forgets them.
    for (Record& record : redo_) Release(record);
    redo_.clear();
    if (!HasUndo) {
        // Nothing remembered: what the fields still hold (the hidden copies of an undone event) is
        // no event any more.
        Record stale = TakeCurrent();
        Release(stale);
        return;
    }
    older_.push_back(TakeCurrent());
    while (static_cast<int>(older_.size()) > Depth - 1) {
        Release(older_.front());
        older_.erase(older_.begin());
    }
}

UndoHandler::Record UndoHandler::TakeCurrent() {
    Record record;
    record.type = CurrentUndo;
    record.spawned = std::move(LastSpawnedObject);
    record.path = std::move(paths);
    record.stroke = std::move(LastSpawnedStroke);
    record.delitedStroke = std::move(LastDelitedStroke);
    record.delited = std::move(LastDelitedObject);
    // A move only promises a valid source, not an empty one, so the fields are cleared explicitly;
    // a leftover reference would give a hidden copy two owners.
    LastSpawnedObject.reset();
    paths.clear();
    LastSpawnedStroke.clear();
    LastDelitedStroke.clear();
    LastDelitedObject = {};
    CurrentUndo = UndoType::None;
    HasUndo = false;
    return record;
}

// Overwrites the fields without destroying what they hold, so they must be emptied first, as
// UndoLastEvent does through TakeCurrent.
void UndoHandler::PutCurrent(Record record) {
    CurrentUndo = record.type;
    HasUndo = record.type != UndoType::None;
    LastSpawnedObject = std::move(record.spawned);
    paths = std::move(record.path);
    LastSpawnedStroke = std::move(record.stroke);
    LastDelitedStroke = std::move(record.delitedStroke);
    LastDelitedObject = std::move(record.delited);
}

// Leaves `spawned` and `stroke` alone: they refer to placed objects in the scene, not to copies
// the record owns.
void UndoHandler::Release(Record& record) {
    DestroyHidden(record.delited);
    for (DelitedObject& entry : record.delitedStroke) DestroyHidden(entry);
    record.delitedStroke.clear();
}

UndoHandler::DelitedObject UndoHandler::Hide(hole::SceneObject& delited) {
    DelitedObject record;
    hole::SceneObject* copy = EditorCopy::MakeHidden(delited);
    EditorCopy::SetFirstLine(*copy, false);  // the copy draws no path line
    record.go = hole::Ref<hole::SceneObject>(copy);
    // Stored separately because the copy is parked away from where the object stood.
    record.pos = delited.transform().position();
    return record;
}

// Needs a record whose `go` is set, and leaves the hidden copy in place for the caller to destroy.
hole::SceneObject* UndoHandler::Restore(const DelitedObject& record) {
    return EditorCopy::MakeAt(*record.go, record.pos);
}

// Of the data only Depth is registered; the history lives in memory. Scene controls bind the
// methods by these strings, so a rename here breaks those bindings.
void UndoHandler::Reflect(hole::TypeBuilder<UndoHandler>& t) {
    t.Field("Depth", &UndoHandler::Depth)
        .Method("UndoLastEvent", &UndoHandler::UndoLastEvent)
        .Method("RedoLastEvent", &UndoHandler::RedoLastEvent);
}
