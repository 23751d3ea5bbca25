#pragma once
// LoadScene: a button that starts the game over from the first level and loads a scene by name,
// showing the load's progress as " " + the progress in its text label.
//
// The reset goes through the scene's game manager. In a scene without one (a menu, the editor's
// open button) the press resets the same class-wide counter and stored key itself, so the button
// means the same everywhere: the next game scene starts at the first level.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class AsyncOperation;
class Image;
class Text;
}  // namespace hole

class LoadScene : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    std::string SceneIndex;  // the name of the scene to load (a name, despite the field's name)

private:
    std::shared_ptr<hole::AsyncOperation> _loading;  // set by the press

public:
    hole::Ref<hole::Image> Bg;  // the overlay shown once loading starts
    hole::Ref<hole::Text> bg;   // shows the progress

    // --- engine hooks ------------------------------------------------------------------------------
    // Adds OnClick as a click listener of the button on this object.
    void Start() override;
    // While loading: " " + the progress into `bg`.
    void Update() override;

    // The press: level progress back to the first level, the scene load started, the overlay shown.
    void OnClick();
    bool IsLoading() const { return _loading != nullptr; }

    static void Reflect(hole::TypeBuilder<LoadScene>& t);
};
