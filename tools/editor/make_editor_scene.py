#!/usr/bin/env python3
"""Writes assets/scenes/editor.json from the game scene, so the editor runs the same game machinery
(game controller, hole, level generator with its colour schemes, lights, tuning panel, UI) and adds
the editor: its area and ground, the registry and undo history, the tools' templates, the test area
and the editor's own buttons. Run it again after the game scene changes."""

import copy
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
ASSETS = os.path.join(ROOT, "assets")


def load(path):
    with open(os.path.join(ASSETS, path)) as f:
        return json.load(f)


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def rect(anchor, position, size):
    return {"type": "UIRect", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": position,
            "sizeDelta": size, "pivot": [0.5, 0.5]}


def button(name, position, label, extra, object_id=None, on_click=None):
    """A labelled button on the top row of the editor's canvas."""
    components = [rect([0, 1], position, [160, 96]),
                  {"type": "Image", "color": "#2E2450DD", "raycastTarget": True},
                  {"type": "Button"}]
    if on_click:
        components[-1]["onClick"] = on_click
    components += extra
    node = {"name": name, "components": components, "children": [
        {"name": "Label", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
             "sizeDelta": [0, 0], "pivot": [0.5, 0.5]},
            {"type": "Text", "text": label, "fontSize": 34, "color": "#FFFFFF", "alignment": 4}]}]}
    if object_id is not None:
        node["id"] = object_id
    return node


def main():
    game = load("scenes/game.json")
    objects = {o["name"]: o for o in game["objects"]}

    ui = copy.deepcopy(objects["UI"])
    # No full-screen input surface over the editor area: the brushes do nothing over widgets. Test
    # play starts the hole itself.
    ui["children"] = [c for c in ui["children"] if c["name"] != "InputSurface"]
    # The main menu's "tap and hold" texts belong to the game's first screen, not to the editor.
    find(ui, "MainMenu")["children"] = []

    manager = copy.deepcopy(objects["GameManager"])
    manager["components"][0]["IsBrannocLevels"] = False
    manager["components"][0]["IsEditor"] = True

    generator = copy.deepcopy(objects["LevelGenerator"])
    # The hole's path in test play: the test track in the test area (the drawn path sets its start).
    generator["components"][0]["Levels"] = ["templates/editor/test_track.json"]

    hole = copy.deepcopy(objects["Hole"])
    hole["position"] = [-200, 0, -6.8]  # waits in the test area, away from what the designer places

    rig = copy.deepcopy(objects["CameraRig"])
    rig["children"][0]["components"][0]["fieldOfView"] = 60  # the zoom slider's 0

    editor = [
        ui,
        copy.deepcopy(objects["EventSystem"]),
        manager,
        generator,
        hole,
        rig,
        copy.deepcopy(objects["Sun"]),
        copy.deepcopy(objects["Fill"]),
        copy.deepcopy(objects["Rim"]),
        copy.deepcopy(objects["TuningPanel"]),
        {"name": "Editor Area", "children": [
            {"name": "Editor Ground", "layer": 0, "position": [0, -0.5, 0], "scale": [13.333334, 1, 16.66666],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/level_ground.json",
                             "isGround": True},
                            {"type": "BoxCollider", "size": [1, 1, 1]}]}]},
        {"id": 1000, "name": "Test Area"},
        {"name": "Editor", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler", "id": 1001}]},
        {"id": 1002, "name": "Level Files", "components": [
            {"type": "EditorLevelFiles", "id": 1003, "GroundTemplate": "templates/editor/level_ground.json",
             "WinTemplate": "templates/editor/level_finish.json"}]},
        {"template": "templates/editor/tools.json", "name": "EditorTools"},
        {"template": "templates/editor/camera_controls.json", "name": "CameraControls"},
        {"template": "templates/editor/toolbar.json", "name": "EditorToolbar"},
        {"name": "EditorCanvas", "components": [
            {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5, "sortingOrder": 3},
            # One tool at a time: turning a tool on turns the others off.
            {"type": "ToggleGroup"}],
         "children": [
             {"id": 1010, "template": "templates/editor/cube_brush_toggle.json", "name": "Paint Toggle"},
             {"id": 1011, "template": "templates/editor/erase_brush_toggle.json", "name": "Erase Toggle"},
             {"id": 1012, "template": "templates/editor/click_delete_toggle.json", "name": "Delete Toggle"},
             {"id": 1013, "template": "templates/editor/camera_pan_toggle.json", "name": "Pan Toggle"},
             button("Undo", [100, -90], "Undo", [{"type": "UndoButton"}],
                    on_click=[{"target": 1001, "method": "UndoLastEvent"}]),
             button("Test", [276, -90], "Test", [{"type": "TestGame", "NewScene": 1000,
                                                  "NewPath": "templates/editor/test_root.json",
                                                  "Toggles": [1010, 1011, 1012, 1013]}]),
             button("Back", [452, -90], "Back", [{"type": "BackToEditor"}]),
             button("Game", [628, -90], "Game", [{"type": "OpenEditor"}]),
             button("Save", [804, -90], "Save", [],
                    on_click=[{"target": 1003, "method": "Save"}]),
             button("Open", [980, -90], "Open", [],
                    on_click=[{"target": 1003, "method": "ToggleFileList"}]),
         ]},
    ]
    # Canvases draw in this order: the editor's buttons over the game's UI.
    with open(os.path.join(ASSETS, "scenes", "editor.json"), "w") as f:
        json.dump({"objects": editor}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
