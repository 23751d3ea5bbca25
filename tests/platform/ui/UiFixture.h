#pragma once
// A headless engine with input, the null renderer (so the GUI pass runs) and a portrait 540×960
// screen, plus helpers that build widgets under one canvas (reference 1080×1920: scale 0.5).

#include "platform/assets/TypeRegistry.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace hole::test {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        Screen::SetSize(540, 960);
        RegisterRenderTypes(TypeRegistry::Instance());
        RegisterUiTypes(TypeRegistry::Instance());
        engine->AddSystem(std::make_unique<InputSystem>());
        engine->AddSystem(std::make_unique<NullRenderer>());
        canvas = engine->CreateObject("Canvas")->AddComponent<Canvas>();
        events = engine->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    // A widget under `parent` (the canvas by default) placed at `position` (canvas units from the
    // canvas centre) with `size`, showing an Image.
    SceneObject* Widget(const std::string& name, Vector2 position, Vector2 size,
                        Transform* parent = nullptr) {
        SceneObject* object = engine->CreateObject(name, parent ? parent : &canvas->transform());
        UIRect* rect = object->AddComponent<UIRect>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        object->AddComponent<Image>();
        return object;
    }

    // Screen pixels of a canvas point given from the canvas centre.
    static Vector2 ScreenAt(Vector2 fromCentre) { return Vector2{270.0f, 480.0f} + fromCentre * 0.5f; }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace hole::test
