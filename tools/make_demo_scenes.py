#!/usr/bin/env python3
"""Writes the kit demonstration scenes: a small farm road with a truck, a helicopter and a cow
(content/templates/DemoWorld.json), seen from the vehicle camera with the minimap (DemoDrive),
from the helicopter camera (DemoFly) and from the walker camera (DemoWalk)."""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"


def mesh(name, mesh_name, color, **extra):
    fields = {"mesh": mesh_name, "color": color}
    fields.update(extra)
    return {"name": name, "components": [{"type": "MeshRenderer", "fields": fields}]}


def placed(obj, position, rotation=(0, 0, 0), scale=None):
    obj["position"] = list(position)
    obj["rotation"] = list(rotation)
    if scale:
        obj["scale"] = list(scale)
    return obj


def world():
    road = [[-150, 0, 0], [0, 0, 0], [60, 0, 40], [150, 0, 60]]
    trees = [placed(mesh(f"Tree{i}", "tree", [0.2, 0.55, 0.25, 1]), (x, 0, z))
             for i, (x, z) in enumerate([(-20, 12), (-35, -14), (10, 15), (25, -12), (45, 20),
                                         (-60, 10), (70, 15), (-5, -20), (90, 30)])]
    houses = [placed(mesh(f"House{i}", "house", c), p, (0, r, 0), (1.4, 1.4, 1.4))
              for i, (p, r, c) in enumerate([((-30, 0, 22), 10, [0.75, 0.2, 0.16, 1]),
                                             ((30, 0, -22), -15, [0.9, 0.8, 0.5, 1]),
                                             ((80, 0, 5), 30, [0.55, 0.65, 0.85, 1])])]
    ground = {"name": "Ground", "position": [0, -0.5, 0],
              "components": [{"type": "BoxCollider", "fields": {"size": [600, 1, 600]}}],
              "children": [placed(mesh("Grass", "plane", [0.48, 0.76, 0.36, 1]), (0, 0.5, 0),
                                  scale=(60, 1, 60))]}
    return {"name": "DemoWorld", "children": [
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "fields": {"ambientColor": [0.45, 0.5, 0.6, 1]}}]},
        ground,
        placed(mesh("Road", "road", [0.32, 0.33, 0.36, 1], path=road, width=8), (0, 0.02, 0)),
        ] + trees + houses}


# The three movers; only the one a scene is about takes the player's input.
def truck(driven):
    controller = [{"type": "Rigidbody", "fields": {"mass": 1500}}, {"type": "CarController"},
                  {"type": "DrivingControls", "fields": {"car": "Truck"}}]
    return {"name": "Truck", "position": [-40, 0.8, 0], "rotation": [0, 90, 0],
            "components": [{"type": "BoxCollider",
                            "fields": {"size": [1.9, 1.2, 4.2], "center": [0, 0.95, 0]}}]
            + (controller if driven else []),
            "children": [placed(mesh("Body", "truck", [0.85, 0.25, 0.2, 1]), (0, -0.4, 0))]}


def helicopter(flown):
    controller = [{"type": "Rigidbody", "fields": {"mass": 1200}},
                  {"type": "HelicopterController"}]
    return {"name": "Helicopter", "position": [10, 0.2, -8], "rotation": [0, -30, 0],
            "components": [{"type": "BoxCollider",
                            "fields": {"size": [2, 1.6, 4], "center": [0, 0.8, 0]}}]
            + (controller if flown else []),
            "children": [mesh("Body", "helicopter", [0.98, 0.75, 0.15, 1])]}


def cow(walked):
    controller = [{"type": "WalkerController"}, {"type": "WalkerInput"}]
    return {"name": "Cow", "position": [-8, 0.05, 6], "rotation": [0, 120, 0],
            "components": controller if walked else [],
            "children": [mesh("Body", "cow", [0.95, 0.93, 0.88, 1])]}


def movers(subject):
    return [truck(subject == "truck"), helicopter(subject == "helicopter"), cow(subject == "cow")]


def camera(name, kit, fields, position):
    return {"name": name, "tag": "MainCamera", "position": list(position),
            "components": [
                {"type": "Camera", "fields": {"fieldOfView": 60,
                                              "backgroundColor": [0.55, 0.8, 0.97, 1]}},
                {"type": "Fog", "fields": {"color": [0.78, 0.88, 0.97, 1],
                                           "startDistance": 80, "endDistance": 260}},
                {"type": kit, "fields": fields}]}


def hud_with_minimap():
    return {"name": "HUD", "layer": "UI",
            "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
            "children": [
                {"name": "Map", "components": [
                    {"type": "RectTransform", "fields": {
                        "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                        "anchoredPosition": [-30, -30], "sizeDelta": [360, 360]}},
                    {"type": "Image", "fields": {"texture": "minimap"}},
                    {"type": "MapCanvasController",
                     "fields": {"player": "Truck", "marker": "HUD/Map/Marker",
                                "rotateWithPlayer": True}}],
                 "children": [{"name": "Marker", "components": [
                     {"type": "RectTransform", "fields": {"sizeDelta": [28, 28]}},
                     {"type": "Image", "fields": {"color": [1, 0.85, 0.1, 1], "cornerRadius": 14}}]}]},
                {"name": "Hint", "components": [
                    {"type": "RectTransform", "fields": {
                        "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "anchoredPosition": [0, 24], "sizeDelta": [0, 56]}},
                    {"type": "Text", "fields": {
                        "text": "W/S drive and brake   A/D steer   Space handbrake",
                        "fontSize": 38, "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
                        "outline": True}}]}]}


def services():
    return [{"name": "Loader", "components": [{"type": "SceneLoader"}]},
            {"name": "Ads", "components": [{"type": "AdCalls"}, {"type": "Data"}]}]


def scenes():
    base = {"template": "DemoWorld"}
    return {
        "DemoDrive": [base] + movers("truck") + [camera("Camera", "CarCamera", {"target": "Truck"},
                                   (-50, 5, 0)), hud_with_minimap()] + services(),
        "DemoFly": [base] + movers("helicopter") + [camera("Camera", "HelicopterCamera", {"Target": "Helicopter"},
                                 (10, 6, -20))],
        "DemoWalk": [base] + movers("cow") + [camera("Camera", "WalkerCamera", {"target": "Cow"},
                                  (-8, 3, 0))],
    }


if __name__ == "__main__":
    (CONTENT / "templates" / "DemoWorld.json").write_text(json.dumps(world(), indent=1) + "\n")
    for name, objects in scenes().items():
        (CONTENT / "scenes" / f"{name}.json").write_text(
            json.dumps({"objects": objects}, indent=1) + "\n")
    print("wrote DemoWorld, DemoDrive, DemoFly, DemoWalk")
