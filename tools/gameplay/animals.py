#!/usr/bin/env python3
"""The animals of the snow and desert worlds (content/templates/Animal_KIND.json): a reindeer and
a goat for the snow, a camel for the desert, a horse for both. Each is steered like the farm
animals and has a gait of its own: the reindeer trots, the goat hops, the horse rocks in a
canter and the camel sways from side to side."""
import json
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from make_demo_scenes import CONTENT, mesh, placed  # noqa: E402
from vehicles import animal  # noqa: E402

DARK = [0.12, 0.1, 0.09, 1]
ANTLER = [0.85, 0.78, 0.62, 1]


def part(name, shape, colour, position, scale, rotation=(0, 0, 0)):
    return placed(mesh(name, shape, colour), position, rotation, scale)


def legs(colour, width, length, half_x, half_z):
    return [part(f"Leg{i}", "box", colour, (sx * half_x, length / 2, sz * half_z),
                 (width, length, width))
            for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]


def eyes(head, spread, forward):
    x, y, z = head
    return [part(f"Eye{i}", "box", DARK, (s * spread, y + 0.04, z + forward), (0.05, 0.05, 0.05))
            for i, s in enumerate((-1, 1))]


def reindeer_body(colour):
    head = (0, 1.75, 0.95)
    antlers = []
    for i, s in enumerate((-1, 1)):
        antlers += [part(f"Antler{i}", "box", ANTLER, (s * 0.15, 2.15, 0.85), (0.05, 0.55, 0.05),
                         (0, 0, s * 25)),
                    part(f"AntlerTine{i}", "box", ANTLER, (s * 0.3, 2.3, 0.95),
                         (0.05, 0.05, 0.35), (20, 0, 0))]
    return {"name": "Body", "children": [
        part("Trunk", "box", colour, (0, 1.15, 0), (0.65, 0.65, 1.45)),
        part("Rump", "box", [0.92, 0.9, 0.85, 1], (0, 1.2, -0.73), (0.5, 0.45, 0.05)),
        part("Neck", "box", colour, (0, 1.5, 0.7), (0.3, 0.6, 0.3), (35, 0, 0)),
        part("Head", "box", colour, head, (0.3, 0.3, 0.5)),
        part("Nose", "box", DARK, (0, 1.72, 1.22), (0.12, 0.1, 0.06)),
    ] + legs([0.4, 0.3, 0.22, 1], 0.13, 0.85, 0.24, 0.58) + antlers + eyes(head, 0.11, 0.2)}


def goat_body(colour):
    head = (0, 0.95, 0.55)
    return {"name": "Body", "children": [
        part("Trunk", "box", colour, (0, 0.68, 0), (0.42, 0.42, 0.8)),
        part("Neck", "box", colour, (0, 0.88, 0.38), (0.2, 0.3, 0.2), (25, 0, 0)),
        part("Head", "box", colour, head, (0.22, 0.22, 0.34)),
        part("Beard", "box", [0.75, 0.72, 0.66, 1], (0, 0.78, 0.68), (0.08, 0.16, 0.06)),
        part("HornLeft", "box", DARK, (-0.07, 1.12, 0.48), (0.05, 0.22, 0.05), (-30, 0, 0)),
        part("HornRight", "box", DARK, (0.07, 1.12, 0.48), (0.05, 0.22, 0.05), (-30, 0, 0)),
        part("Tail", "box", colour, (0, 0.85, -0.42), (0.06, 0.14, 0.06), (-30, 0, 0)),
    ] + legs([0.55, 0.5, 0.45, 1], 0.09, 0.48, 0.15, 0.3) + eyes(head, 0.09, 0.12)}


def horse_body(colour):
    head = (0, 2.05, 1.2)
    mane = [0.15, 0.1, 0.08, 1]
    return {"name": "Body", "children": [
        part("Trunk", "box", colour, (0, 1.35, 0), (0.6, 0.7, 1.6)),
        part("Neck", "box", colour, (0, 1.75, 0.85), (0.32, 0.85, 0.35), (30, 0, 0)),
        part("Mane", "box", mane, (0, 1.9, 0.72), (0.1, 0.8, 0.2), (30, 0, 0)),
        part("Head", "box", colour, head, (0.28, 0.3, 0.62), (15, 0, 0)),
        part("Tail", "box", mane, (0, 1.3, -0.9), (0.12, 0.7, 0.12), (-25, 0, 0)),
    ] + legs([0.3, 0.2, 0.14, 1], 0.16, 1.0, 0.22, 0.65) + eyes(head, 0.12, 0.15)}


# kind: model colour, capsule (radius, height), walk and run speed, turn rate
KINDS = {
    "Reindeer": ([0.55, 0.4, 0.28, 1], (0.5, 1.7), (1.9, 5.0), 300),
    "Goat": ([0.88, 0.85, 0.78, 1], (0.35, 1.0), (2.0, 5.2), 420),
    "Horse": ([0.5, 0.32, 0.2, 1], (0.55, 2.0), (2.2, 6.0), 260),
    "Camel": ([0.82, 0.66, 0.45, 1], (0.6, 2.4), (1.5, 3.8), 200),
}
GAITS = {
    "Reindeer": {"motion": "Position", "offValue": [0, 0, 0], "onValue": [0, 0.1, 0],
                 "duration": 0.3},
    "Goat": {"motion": "Position", "offValue": [0, 0, 0], "onValue": [0, 0.14, 0],
             "duration": 0.16},
    "Horse": {"motion": "Rotation", "offValue": [-3, 0, 0], "onValue": [3, 0, 0],
              "duration": 0.35},
    "Camel": {"motion": "Rotation", "offValue": [0, 0, -4], "onValue": [0, 0, 4],
              "duration": 0.5},
}
BODIES = {"Reindeer": reindeer_body, "Goat": goat_body, "Horse": horse_body}


def templates():
    made = {}
    for kind, spec in KINDS.items():
        body = BODIES[kind](spec[0]) if kind in BODIES else None  # the camel has its own model
        made[f"Animal_{kind}"] = animal(kind, spec, body, GAITS[kind])
    return made


def write(content=CONTENT):
    for name, node in templates().items():
        (content / "templates" / f"{name}.json").write_text(json.dumps(node, indent=1) + "\n")


if __name__ == "__main__":
    write()
