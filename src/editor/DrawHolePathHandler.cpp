/*
 * Records one pointer stroke as ground points in the shared static path and copies that list to
 * the line renderer. StartDraw arms the recording; Update then adds points while button 0 is held
 * and disarms at the release.
 */
#include "editor/DrawHolePathHandler.h"

#include "debug/SwitchDebug.h"
#include "editor/EditorPointer.h"
#include "editor/UndoHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Input.h"

using hole::Vector3;

void DrawHolePathHandler::Awake() {
    Instance = this;
    _lineRender = GetComponent<hole::LineRenderer>();
}

void DrawHolePathHandler::StartDraw(SwitchDebug* switchDebug) {
    _needToEnable = true;
    _switchDebug = switchDebug;
    // The history has to receive the path before the clear below, or undo would get an empty list.
    if (UndoHandler* undo = UndoHandler::Instance.get()) undo->AddSetPathEvent(path);
    path.clear();
}

void DrawHolePathHandler::SwitchLineRender(bool state) {
    if (hole::LineRenderer* line = _lineRender.get()) line->SetEnabled(state);
}

void DrawHolePathHandler::Update() {
    // The line always shows the list as it stands, so a path that undo restored shows at once.
    if (hole::LineRenderer* line = _lineRender.get()) {
        line->SetPositionCount(static_cast<int>(path.size()));
        line->SetPositions(path);
    }
    if (!_needToEnable) return;

    if (hole::Input::GetMouseButton(0)) {
        // A press counts as the stroke's start even where there is no ground to take a point.
        _isMousePressed = true;
        const auto hit = EditorPointer::Cast(kRayLength, kGroundLayerMask);
        if (!hit) return;
        // Spacing is measured from the last recorded point, not from the last frame, so a slow
        // drag still adds up: 0.15 away is skipped, 0.25 is recorded.
        if (!path.empty() && Vector3::Distance(path.back(), hit->point) <= kMinPointSpacing) return;
        path.push_back(hit->point);
        if (hole::LineRenderer* line = _lineRender.get()) {
            line->SetPositionCount(static_cast<int>(path.size()));
            line->SetPositions(path);
        }
    } else if (_isMousePressed) {
        // Reached only after a press, so the frames between arming and pressing do not end the
        // stroke.
        _isMousePressed = false;
        _needToEnable = false;
        if (SwitchDebug* panelSwitch = _switchDebug.get()) panelSwitch->SwitchBool();
    }
}

void DrawHolePathHandler::Reflect(hole::TypeBuilder<DrawHolePathHandler>& t) {
    t.Method("SwitchLineRender", &DrawHolePathHandler::SwitchLineRender);
}
