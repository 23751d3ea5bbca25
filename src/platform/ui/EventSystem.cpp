/*
 * Turns the pointer changes of a frame into calls on widget handlers. Update takes Input's changes
 * in order, flips them to y up and passes them to the three Process methods. A press is hit-tested
 * once and fixes the targets for press, click and drag; the later move and release work with those
 * stored targets, not with whatever lies under the pointer by then. Enabled systems stand in one
 * shared list, from which current() picks.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GuiContext.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiTree.h"

namespace hole {
namespace {

// Enabled systems in the order they were enabled. A static inside the function is built on first
// use, so no other static's start-up order matters.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

}  // namespace

// Takes the pointer out here too, so current() cannot meet a freed system even if OnDisable did
// not run first.
EventSystem::~EventSystem() {
    auto& all = Systems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

EventSystem* EventSystem::current() {
    for (EventSystem* system : Systems()) {
        if (!system->IsDestroyed() && system->isActiveAndEnabled()) return system;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& all = Systems();
    // Enabling twice adds one entry, and the system keeps its old place in the order.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void EventSystem::OnDisable() {
    auto& all = Systems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A press cut off by disabling gets neither a pointer-up nor a click: ProcessPointerUp returns
    // at once while pressed_ is false.
    pressed_ = false;
    press_.reset();
    drag_.reset();
}

SceneObject* EventSystem::RaycastTop(Vector2 screen) {
    SceneObject* top = nullptr;
    WalkCanvases([&](SceneObject& object, const UIRect::Frame& frame) {
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || graphic->IsDestroyed() || !graphic->enabled() || !graphic->raycastTarget)
                continue;
            bool invertible = false;
            // The point is taken into the widget's own space, so turned or scaled widgets are
            // tested against their true shape. A frame squashed to nothing has no inverse and
            // cannot be hit.
            const Affine2 inverse = frame.toScreen.Inverse(&invertible);
            // Each later hit replaces the earlier one, which leaves the last widget walked.
            if (invertible && frame.rect.Contains(inverse.Apply(screen))) top = &object;
        }
    });
    return top;
}

bool EventSystem::IsPointerOverGameObject() {
    if (GuiContext* gui = GuiContext::current(); gui && gui->wantsPointer()) return true;
    Vector2 pointer{Input::mousePosition().x, Input::mousePosition().y};
    if (Input::touchCount() > 0) pointer = Input::GetTouch(0).position;
    return RaycastTop(pointer) != nullptr;
}

void EventSystem::ProcessPointerDown(Vector2 screen) {
    data_ = PointerEventData{};
    data_.position = screen;
    data_.pressPosition = screen;
    SceneObject* hit = RaycastTop(screen);
    data_.pointerCurrentRaycast = Ref<SceneObject>(hit);
    // Set even when nothing was hit, so the moves and the release that follow still belong to a
    // press; they just find no target.
    pressed_ = true;
    press_.reset();
    clickCandidate_.reset();
    drag_.reset();
    if (!hit) {
        selected_.reset();
        return;
    }
    SceneObject* took = ExecuteEvents::PointerDown(*hit, data_);
    // Looked up from the hit, not from the object that took the press: a child may handle the
    // press while its parent handles the click.
    clickCandidate_ = Ref<SceneObject>(ExecuteEvents::HandlerOf<IPointerClickHandler>(*hit));
    // A widget that only clicks still holds the press, so its release goes to it.
    press_ = Ref<SceneObject>(took ? took : clickCandidate_.get());
    drag_ = Ref<SceneObject>(ExecuteEvents::HandlerOf<IDragHandler>(*hit));
    data_.pointerPress = press_;
    selected_ = press_;
}

void EventSystem::ProcessPointerMove(Vector2 screen) {
    // Must come before the position is overwritten: from x 10 to x 14 the delta is 4.
    data_.delta = screen - data_.position;
    data_.position = screen;
    if (!pressed_) return;
    data_.pointerCurrentRaycast = Ref<SceneObject>(RaycastTop(screen));
    if (SceneObject* target = drag_.get(); target && !target->IsDestroyed())
        ExecuteEvents::Drag(*target, data_);
}

void EventSystem::ProcessPointerUp(Vector2 screen) {
    if (!pressed_) return;
    // A release at a new point updates the event data like a last move, but sends no drag. At the
    // same point the previous delta stays.
    if (screen != data_.position) {
        data_.delta = screen - data_.position;
        data_.position = screen;
    }
    // Cleared before the handlers run, so a handler that calls back into ProcessPointerUp returns
    // at once.
    pressed_ = false;
    SceneObject* hit = RaycastTop(screen);
    data_.pointerCurrentRaycast = Ref<SceneObject>(hit);
    SceneObject* pressed = press_.get();
    if (pressed && !pressed->IsDestroyed()) ExecuteEvents::PointerUp(*pressed, data_);
    // Read after the pointer-up call, whose handler may have destroyed the object. Releasing over
    // another child of the same button still clicks, since both children lead up to one handler.
    SceneObject* candidate = clickCandidate_.get();
    if (candidate && hit && !candidate->IsDestroyed() &&
        ExecuteEvents::HandlerOf<IPointerClickHandler>(*hit) == candidate)
        ExecuteEvents::PointerClick(*candidate, data_);
    press_.reset();
    clickCandidate_.reset();
    drag_.reset();
    data_.pointerPress.reset();
}

void EventSystem::Update() {
    const float height = static_cast<float>(Screen::height());
    for (const PointerChange& change : Input::pointerChanges()) {
        // Presses and releases count for the primary button alone; moves pass whatever their
        // button says.
        if (change.button != 0 && change.kind != PointerChange::Kind::Move) continue;
        // With a height of 1080, a GUI y of 100 becomes 980.
        const Vector2 screen{change.guiPosition.x, height - change.guiPosition.y};
        switch (change.kind) {
            case PointerChange::Kind::Down:
                // A press on a window of the GUI pass belongs to that window.
                if (GuiContext* gui = GuiContext::current(); gui && gui->wantsPointer()) break;
                ProcessPointerDown(screen);
                break;
            case PointerChange::Kind::Move:
                ProcessPointerMove(screen);
                break;
            case PointerChange::Kind::Up:
                // Not held back by a GUI window as presses are, so a press begun on a widget also
                // ends when released over such a window.
                ProcessPointerUp(screen);
                break;
        }
    }
}

}  // namespace hole
