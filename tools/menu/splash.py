"""The start-up scene's backdrop (content/templates/Splash.json): a farm road with the truck,
a cow, a sheep, the barn and the helicopter under the game's title."""
from widgets import WHITE, text

SKY = [0.55, 0.8, 0.97, 1]
HAZE = [0.78, 0.88, 0.97, 1]


def thing(name, mesh_name, color, position=None, rotation=None, scale=None, **fields):
    node = {"name": name}
    if position:
        node["position"] = list(position)
    if rotation:
        node["rotation"] = list(rotation)
    if scale:
        node["scale"] = list(scale)
    node["components"] = [{"type": "MeshRenderer",
                           "fields": {"mesh": mesh_name, **fields, "color": color}}]
    return node


def caption(name, anchor_y, offset, height, value, size, bold=False):
    style = text(value, size, WHITE, bold=bold, outline=True)
    return {"name": name, "components": [
        {"type": "RectTransform", "fields": {
            "anchorMin": [0, anchor_y], "anchorMax": [1, anchor_y], "pivot": [0.5, anchor_y],
            "anchoredPosition": [0, offset], "sizeDelta": [0, height]}}, style]}


def splash():
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [-6, 7, -16],
              "rotation": [18, 22, 0], "components": [
                  {"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": SKY}},
                  {"type": "Fog", "fields": {"color": HAZE, "startDistance": 60,
                                             "endDistance": 180}}]}
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "fields": {"intensity": 1.0, "ambientColor": [0.45, 0.5, 0.6, 1]}}]}
    road = [[-60, 0, 4], [0, 0, 4], [30, 0, 20], [60, 0, 40]]
    scenery = [
        thing("Ground", "plane", [0.48, 0.76, 0.36, 1], scale=(20, 1, 20)),
        thing("Road", "road", [0.32, 0.33, 0.36, 1], position=(0, 0.02, 0), width=7, path=road),
        thing("Truck", "truck", [0.85, 0.25, 0.2, 1], (-2, 0, 4), (0, 90, 0)),
        thing("Cow", "cow", [0.95, 0.93, 0.88, 1], (-3, 0, -3), (0, 150, 0)),
        thing("Sheep", "sheep", [0.97, 0.97, 0.95, 1], (1, 0, -4), (0, 200, 0)),
        thing("Barn", "house", [0.75, 0.2, 0.16, 1], (16, 0, 6), (0, -20, 0), (1.6, 1.6, 1.6)),
        thing("Tree1", "tree", [0.2, 0.55, 0.25, 1], (-12, 0, -6)),
        thing("Tree2", "tree", [0.22, 0.6, 0.28, 1], (-9, 0, 12)),
        thing("Tree3", "tree", [0.18, 0.5, 0.22, 1], (16, 0, 10)),
        thing("Helicopter", "helicopter", [0.98, 0.75, 0.15, 1], (6, 6, 14), (0, -60, 0))]
    canvas = {"name": "Canvas", "layer": "UI",
              "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
              "children": [caption("Title", 1, -30, 120, "Ark Hauler", 96, bold=True),
                           caption("Hint", 0, 30, 60,
                                   "Walk the animals into the truck, drive them home", 44)]}
    return {"name": "Splash", "children": [camera, sun] + scenery + [canvas]}
