#pragma once
// UndoHandler: the editor's undo history. It remembers the last editing event (one object placed, a
// painted stroke, one object deleted, objects erased by the brush, a new hole path started) and
// undoes it once; each new event replaces the remembered one, and after an undo nothing is
// remembered until the next event.
//
// A deleted object is not kept alive in place: the history keeps a hidden copy of it (parked at
// (0, -100, 0), inactive so it does not run, see EditorCopy) and where it stood; undo makes a fresh
// copy of the hidden one there and registers it again.
//
// Deeper history: with `Depth` above 1 the events before the last one are kept too (up to `Depth`),
// undo steps back through them, and an undone event can be redone (Ctrl+Shift+Z) until a new event
// is recorded. With the default depth of 1 there is exactly one event and no redo.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class UndoHandler : public hole::Component {
public:
    enum class UndoType : std::int32_t {
        None = 0,
        SpawnSolo = 1,
        SpawnMultuple = 2,
        DeliteSolo = 3,
        DeliteMultiple = 4,
        SetPath = 5
    };

    struct DelitedObject {
        hole::Ref<hole::SceneObject> go;  // the hidden copy of a deleted object
        hole::Vector3 pos;                // where the deleted object stood (world)
    };

    // Set when the component first becomes active.
    static inline hole::Ref<UndoHandler> Instance;

    UndoType CurrentUndo = UndoType::None;
    bool HasUndo = false;
    hole::Ref<hole::SceneObject> LastSpawnedObject;
    std::vector<hole::Vector3> paths;
    std::vector<hole::Ref<hole::SceneObject>> LastSpawnedStroke;
    std::vector<DelitedObject> LastDelitedStroke;
    DelitedObject LastDelitedObject;

    // --- stored with the scene ---------------------------------------------------------------------
    // How many events undo can step back through (1: the last one only, no redo).
    int Depth = 1;

    // --- engine hooks ------------------------------------------------------------------------------
    void Start() override;
    // Ctrl+Z undoes, Ctrl+Shift+Z redoes (with a depth above 1).
    void Update() override;

    // --- events ------------------------------------------------------------------------------------
    // One object placed by drag and drop.
    void RegisterEvent(hole::SceneObject* spawned);
    // The first cube of a painted stroke (the stroke's list starts afresh), then each further one.
    void StartEventMultiple(hole::SceneObject* spawned);
    void AddEventMultiple(hole::SceneObject* spawned);
    // One object deleted by click-delete, before it is destroyed; the previous hidden copy goes.
    void AddDeliteEvent(hole::SceneObject* delited);
    // A new erase stroke begins: the hidden copies of the previous stroke go and its record empties.
    void StartMultipleDeliteEvent();
    // One object erased by the brush, before it is destroyed.
    void AddMultipleDeliteEvent(hole::SceneObject* delited);
    // A new hole path is started; `path` is the path about to be cleared.
    void AddSetPathEvent(const std::vector<hole::Vector3>& path);

    // --- undo --------------------------------------------------------------------------------------
    void UndoLastEvent();
    // Re-applies the last undone event (depth above 1 only; nothing when there is none).
    void RedoLastEvent();
    bool CanRedo() const { return !redo_.empty(); }
    // Older events kept behind the remembered one (depth above 1).
    std::size_t OlderEventCount() const { return older_.size(); }

    static void Reflect(hole::TypeBuilder<UndoHandler>& t);

private:
    // One event with everything needed to undo it: the record the fields above hold for the
    // remembered event, kept for the older ones and for redo.
    struct Record {
        UndoType type = UndoType::None;
        hole::Ref<hole::SceneObject> spawned;
        std::vector<hole::Vector3> path;
        std::vector<hole::Ref<hole::SceneObject>> stroke;
        std::vector<DelitedObject> delitedStroke;
        DelitedObject delited;
    };

    bool Deep() const { return Depth > 1; }
    // Depth above 1: the remembered event moves behind (the oldest beyond the depth is dropped) and
    // the redo list is dropped, before a new event is recorded.
    void BeginNewEvent();
    Record TakeCurrent();
    void PutCurrent(Record record);
    // Undoes an event by its kind on the given record (the fields above, or a kept record); fills
    // `inverse` (when given) with the record that would redo it.
    static void Apply(UndoType type, hole::Ref<hole::SceneObject>& spawned, std::vector<hole::Vector3>& path,
                      std::vector<hole::Ref<hole::SceneObject>>& stroke,
                      std::vector<DelitedObject>& delitedStroke, DelitedObject& delited, Record* inverse);
    // Destroys the hidden copies a record owns.
    static void Release(Record& record);
    static DelitedObject Hide(hole::SceneObject& delited);
    static hole::SceneObject* Restore(const DelitedObject& record);

    std::vector<Record> older_;  // oldest first
    std::vector<Record> redo_;   // most recently undone last
};
