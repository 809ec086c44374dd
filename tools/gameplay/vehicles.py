#!/usr/bin/env python3
"""Writes the player's vehicles, the helicopter, the animals and the cages as templates
(content/templates/), and GaragePreview, a scene that shows them side by side.

Vehicles face +Z. Each root sits at the height of its wheel centres when it rests on its
suspension, and its "Body" child is lowered by the wheel radius so that the model's tyres meet
the ground. Model coordinates below are the models' own: ground at y = 0.
"""
import copy
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from make_demo_scenes import CONTENT, mesh, placed  # noqa: E402

GRAVITY = 9.81
ROAD_AREA_MASK = 1 << 3  # the navigation area "Road"

# Colours.
TYRE = [0.12, 0.12, 0.13, 1]
DARK = [0.18, 0.18, 0.2, 1]
GLASS = [0.55, 0.78, 0.92, 1]
CHROME = [0.72, 0.74, 0.78, 1]
LAMP = [1.0, 0.95, 0.7, 1]
WOOD = [0.62, 0.45, 0.28, 1]
STEEL = [0.6, 0.62, 0.64, 1]


def box(name, center, size, color, rotation=(0, 0, 0)):
    return placed(mesh(name, "box", color), center, rotation, size)


def wheel(name, center, radius, width):
    """A tyre standing on its rim: the cylinder's axis turned onto the axle (x)."""
    return placed(mesh(name, "cylinder", TYRE), center, (0, 0, 90), (radius * 2, width, radius * 2))


def group(name, children, position=(0, 0, 0), rotation=(0, 0, 0), active=True):
    node = placed({"name": name, "children": children}, position, rotation)
    if not active:
        node["active"] = False
    return node


def solid(center, size):
    return {"type": "BoxCollider", "fields": {"center": list(center), "size": list(size)}}


# ---------------------------------------------------------------------------------------------
# Handling. The wheel mount height is not tuned by hand: it follows from the wheel and spring
# settings, so that every vehicle's root rests at its wheel centres (see `suspension`).

def suspension(radius, rest_length, stiffness):
    """Wheel fields for a chassis resting with its origin at the wheel centres. The kit's
    stiffness is per unit of chassis mass, so four wheels sag by g / (4 * stiffness)."""
    sag = GRAVITY / (4 * stiffness)
    return {"wheelRadius": radius, "suspensionRestLength": rest_length,
            "suspensionStiffness": stiffness, "wheelMountHeight": round(rest_length - sag, 3)}


def car_controller(track, front, rear, radius, rest_length, stiffness, **tuning):
    fields = {"wheelTrack": track, "frontAxle": front, "rearAxle": rear}
    fields.update(suspension(radius, rest_length, stiffness))
    fields.update(tuning)
    return {"type": "CarController", "fields": fields}


# ---------------------------------------------------------------------------------------------
# Parts every vehicle carries.

def engine_sound(volume):
    return {"name": "All Audio Sources", "components": [
        {"type": "AudioSource", "fields": {"clip": "engine_hum", "loop": True,
                                           "playOnAwake": False, "volume": volume}}]}


def door(hinge, open_angles, panel, seconds=1.2):
    """The "Door" child: a hinge at `hinge` (vehicle frame) turned by its animator to
    `open_angles` while "DoorOpen" is true; `panel` hangs from it, closed at no rotation."""
    return placed({"name": "Door", "components": [
        {"type": "Animator", "fields": {"motion": "Rotation", "onParameter": "DoorOpen",
                                        "offValue": [0, 0, 0], "onValue": list(open_angles),
                                        "duration": seconds}}],
        "children": [panel]}, hinge)


def vehicle(name, body, colliders, controller, the_door, mass, sound_volume, passengers=None,
            bus=False, extra_children=()):
    """A player vehicle root. `body` holds the model in model coordinates; it is lowered by the
    wheel radius. Colliders and the door are given in the vehicle's own frame."""
    radius = controller["fields"]["wheelRadius"]
    children = [group("Body", body, (0, -radius, 0)), engine_sound(sound_volume), the_door]
    if name in CARGO_BEDS:
        bed = CARGO_BEDS[name]
        children.append(placed({"name": "CargoBed", "components": [
            {"type": "CargoBed", "fields": {"size": list(bed["size"])}}]}, bed["floor"]))
    children += list(extra_children)
    properties = {"AnimatedDoor": "Door", "mapPath": ".", "isPessangerinBus": bus,
                  "Pessanger": passengers}
    return {"name": name, "tag": "Player", "layer": "Player",
            "components": [{"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.3}}]
            + colliders + [controller,
                           {"type": "NavMeshAgent", "fields": {"areaMask": ROAD_AREA_MASK}},
                           {"type": "DrawMapPath", "fields": {"agent": "."}},
                           {"type": "VehicleProperties", "fields": properties}],
            "children": children}


def lamps(x, y, z):
    return [box(f"Lamp{i}", (s * x, y, z), (0.3, 0.18, 0.06), LAMP)
            for i, s in enumerate((-1, 1))]


# ---------------------------------------------------------------------------------------------
# Cargo beds, in each vehicle's own frame: where animals stand (centre of the floor's top) and
# the floor's size. The loading bays of the levels stow animals at these places; the vehicle's
# "CargoBed" child marks the same place.

CARGO_BEDS = {
    "Vehicle_Pickup": {"floor": (0, 0.7, -1.5), "size": (1.7, 1.9)},
    "Vehicle_LivestockTruck": {"floor": (0, 0.58, -1.05), "size": (2.2, 4.4)},
    "Vehicle_BigTruck": {"floor": (0, 0.7, -1.26), "size": (2.64, 5.3)},
    "Vehicle_TractorTrailer": {"floor": (0, 0.95, -1.6), "size": (2.3, 7.6)},
    # The off-road car and the bus carry animals on their roof racks.
    "Vehicle_OffRoad": {"floor": (0, 1.53, -0.3), "size": (1.7, 2.0)},
    "Vehicle_Bus": {"floor": (0, 2.63, -1.5), "size": (2.1, 6.0)},
}


def pickup():
    red = [0.8, 0.16, 0.14, 1]
    r = 0.38
    body = [
        box("Chassis", (0, 0.75, 0), (1.9, 0.6, 5.0), red),
        box("Cab", (0, 1.42, 0.55), (1.8, 0.75, 1.7), red),
        box("Windscreen", (0, 1.45, 1.41), (1.6, 0.55, 0.04), GLASS),
        box("RearWindow", (0, 1.5, -0.31), (1.5, 0.4, 0.04), GLASS),
        box("SideWindowL", (-0.91, 1.45, 0.6), (0.04, 0.5, 1.3), GLASS),
        box("SideWindowR", (0.91, 1.45, 0.6), (0.04, 0.5, 1.3), GLASS),
        box("BedFloor", (0, 1.06, -1.5), (1.8, 0.04, 2.0), DARK),
        box("BedWallL", (-0.9, 1.3, -1.5), (0.08, 0.5, 2.0), red),
        box("BedWallR", (0.9, 1.3, -1.5), (0.08, 0.5, 2.0), red),
        box("BedFront", (0, 1.3, -0.45), (1.8, 0.5, 0.08), red),
        box("Bumper", (0, 0.55, 2.52), (1.95, 0.2, 0.1), CHROME),
        box("Grille", (0, 0.85, 2.51), (1.2, 0.3, 0.04), DARK),
    ] + lamps(0.65, 0.9, 2.52) + [
        wheel(f"Wheel{i}", (x, r, z), r, 0.3)
        for i, (x, z) in enumerate([(-0.85, 1.55), (0.85, 1.55), (-0.85, -1.55), (0.85, -1.55)])]
    tailgate = door((0, 1.05 - r, -2.5), (-90, 0, 0),
                    box("Tailgate", (0, 0.25, 0), (1.8, 0.5, 0.06), red))
    colliders = [solid((0, 0.385, 0), (1.9, 0.63, 5.0)), solid((0, 1.04, 0.55), (1.8, 0.75, 1.7)),
                 solid((-0.9, 0.92, -1.5), (0.08, 0.5, 2.0)),
                 solid((0.9, 0.92, -1.5), (0.08, 0.5, 2.0))]
    controller = car_controller(1.7, 1.55, -1.55, r, 0.35, 32, engineTorque=220,
                                maxSpeedKmh=125, gearRatios=[3.2, 2.0, 1.4, 1.0, 0.8],
                                finalDrive=3.6, brakeForce=11000, maxSteerAngle=36,
                                highSpeedSteerAngle=8, highSpeedKmh=100, wheelGrip=2.6,
                                antiRoll=9000, fuelConsumptionRate=0.15)
    return vehicle("Vehicle_Pickup", body, colliders, controller, tailgate, 1500, 0.8)


def truck_colliders(scale, radius, side_top=2.325):
    """The truck model's frame, cab and bed walls, scaled and put in the vehicle's frame. The
    side walls reach `side_top` (model units, before scaling): up to the top of the rails, so
    that the walker camera keeps in front of them instead of looking through from outside."""
    def at(center, size):
        return solid((center[0] * scale, center[1] * scale - radius, center[2] * scale),
                     [s * scale for s in size])
    wall_bottom = 1.075
    wall = ((wall_bottom + side_top) / 2, side_top - wall_bottom)
    return [at((0, 0.815, -0.2), (2.2, 0.53, 6.8)), at((0, 1.95, 2.35), (2.4, 2.05, 2.1)),
            at((-1.15, wall[0], -1.05), (0.1, wall[1], 4.5)),
            at((1.15, wall[0], -1.05), (0.1, wall[1], 4.5)),
            at((0, 1.7, 1.15), (2.4, 1.25, 0.1))]


def livestock_truck():
    red = [0.72, 0.2, 0.16, 1]
    r = 0.5
    rail_y = [2.55 + 0.22 * i for i in range(3)]
    rail_top = round(rail_y[-1] + 0.1 / 2, 4)
    rails = [box(f"Rail{side}{i}", (s * 1.17, y, -1.05), (0.08, 0.1, 4.5), WOOD)
             for side, s in (("L", -1), ("R", 1)) for i, y in enumerate(rail_y)]
    posts = [box(f"Post{side}{i}", (s * 1.17, 2.6, z), (0.1, 0.55, 0.1), WOOD)
             for side, s in (("L", -1), ("R", 1)) for i, z in enumerate((-3.25, -1.05, 1.15))]
    body = [mesh("Model", "truck", red)] + rails + posts
    ramp = door((0, 1.08 - r, -3.3), (-136, 0, 0), group("Ramp", [
        box("Deck", (0, 0.75, 0), (2.2, 1.5, 0.08), WOOD),
        *[box(f"Cleat{i}", (0, 0.2 + 0.3 * i, -0.06), (2.0, 0.05, 0.05), DARK) for i in range(5)]]))
    controller = car_controller(2.1, 2.35, -1.95, r, 0.45, 30, engineTorque=420,
                                maxSpeedKmh=85, gearRatios=[3.6, 2.3, 1.6, 1.2, 1.0, 0.82],
                                finalDrive=4.2, brakeForce=30000, handbrakeForce=20000,
                                coastBrakeForce=2500, maxSteerAngle=32, highSpeedSteerAngle=7,
                                highSpeedKmh=70, steerSpeed=120, wheelGrip=2.4, antiRoll=30000,
                                rollInfluence=0.05, fuelConsumptionRate=0.25)
    return vehicle("Vehicle_LivestockTruck", body, truck_colliders(1, r, rail_top), controller, ramp,
                   4500, 0.9)


def big_truck():
    blue = [0.2, 0.38, 0.7, 1]
    s = 1.2
    r = 0.5 * s
    hoops = [box(f"Hoop{i}", (0, 3.2, z), (2.9, 0.08, 0.08), STEEL)
             for i, z in enumerate((-3.6, -2.3, -1.0, 0.3, 1.4))]
    upright_top = 3.0 + 0.45 / 2
    uprights = [box(f"Upright{side}{i}", (x * 1.4, 3.0, z), (0.08, 0.45, 0.08), STEEL)
                for side, x in (("L", -1), ("R", 1))
                for i, z in enumerate((-3.6, -2.3, -1.0, 0.3, 1.4))]
    body = [placed(mesh("Model", "truck", blue), (0, 0, 0), scale=(s, s, s))] + hoops + uprights
    tailgate = door((0, 1.08 * s - r, -3.3 * s), (-90, 0, 0),
                    box("Tailgate", (0, 0.6, 0), (2.8, 1.2, 0.1), STEEL))
    controller = car_controller(2.52, 2.82, -2.34, r, 0.5, 28, engineTorque=560,
                                maxSpeedKmh=75, gearRatios=[4.0, 2.6, 1.8, 1.3, 1.0, 0.8],
                                finalDrive=4.6, brakeForce=48000, handbrakeForce=30000,
                                coastBrakeForce=4000, maxSteerAngle=30, highSpeedSteerAngle=6,
                                highSpeedKmh=60, steerSpeed=100, wheelGrip=2.4, antiRoll=50000,
                                rollInfluence=0.04, fuelConsumptionRate=0.35)
    return vehicle("Vehicle_BigTruck", body, truck_colliders(s, r, upright_top / s), controller, tailgate,
                   7000, 1.0)


def off_road():
    green = [0.32, 0.45, 0.24, 1]
    s = 1.15
    r = 0.5
    lift = r - 0.36 * s  # raises the car model so that its own wheels hide in the big tyres
    body = [placed(mesh("Model", "car", green), (0, lift, 0), scale=(s, s, s))]
    body += [wheel(f"Tyre{i}", (x, r, z), r, 0.45)
             for i, (x, z) in enumerate([(-1.0, 1.55), (1.0, 1.55), (-1.0, -1.55), (1.0, -1.55)])]
    body += [box("RoofRack", (0, 2.0, -0.3), (1.7, 0.06, 2.0), DARK),
             box("LightBar", (0, 2.1, 0.55), (1.4, 0.12, 0.12), LAMP),
             box("BullBar", (0, 1.0, 2.55), (1.8, 0.5, 0.08), DARK),
             placed(mesh("SpareWheel", "cylinder", TYRE), (0, 1.1, -2.55), (90, 0, 0),
                    (0.8, 0.25, 0.8))]
    # The boot lid, hinged at the back of the cabin, swings up.
    hatch = door((0, 1.21 + lift - r, -1.5), (70, 0, 0),
                 box("BootLid", (0, 0.02, -0.46), (1.75, 0.04, 0.92), green))
    colliders = [solid((0, 0.83 + lift - r, 0), (2.0, 0.75, 4.8)),
                 solid((0, 1.53 + lift - r, -0.29), (1.84, 0.69, 2.4))]
    controller = car_controller(2.0, 1.55, -1.55, r, 0.5, 22, engineTorque=300,
                                maxSpeedKmh=115, gearRatios=[3.8, 2.3, 1.5, 1.1, 0.85],
                                finalDrive=3.9, brakeForce=14000, maxSteerAngle=38,
                                highSpeedSteerAngle=9, highSpeedKmh=90, wheelGrip=3.0,
                                antiRoll=14000, suspensionDamping=3.6, suspensionRelaxation=2.2,
                                fuelConsumptionRate=0.22)
    return vehicle("Vehicle_OffRoad", body, colliders, controller, hatch, 1900, 0.85)


def tractor_trailer():
    orange = [0.92, 0.5, 0.12, 1]
    r = 0.55
    cab = [box("Frame", (0, 0.85, 0.4), (1.2, 0.35, 10.6), DARK),
           box("Cab", (0, 2.2, 4.3), (2.5, 2.3, 2.0), orange),
           box("Hood", (0, 1.45, 5.65), (2.2, 1.0, 0.9), orange),
           box("Windscreen", (0, 2.75, 5.31), (2.2, 0.9, 0.04), GLASS),
           box("Grille", (0, 1.45, 6.11), (1.6, 0.8, 0.04), CHROME),
           box("Bumper", (0, 0.75, 6.15), (2.5, 0.25, 0.15), CHROME),
           placed(mesh("StackL", "cylinder", CHROME), (-1.1, 3.0, 3.2), scale=(0.16, 2.2, 0.16)),
           placed(mesh("StackR", "cylinder", CHROME), (1.1, 3.0, 3.2), scale=(0.16, 2.2, 0.16)),
           box("FuelTank", (1.15, 0.9, 2.6), (0.5, 0.5, 1.2), CHROME)] + lamps(0.9, 1.2, 6.12)
    trailer = [box("Deck", (0, 1.4, -1.6), (2.5, 0.2, 7.8), WOOD),
               box("Headboard", (0, 2.0, 2.25), (2.5, 1.2, 0.12), orange),
               box("Kingpin", (0, 1.2, 2.8), (1.0, 0.2, 1.2), DARK)]
    trailer += [box(f"Stake{side}{i}", (x * 1.2, 2.0, -5.3 + i * 1.85), (0.1, 1.0, 0.1), orange)
                for side, x in (("L", -1), ("R", 1)) for i in range(5)]
    trailer += [box(f"Side{side}", (x * 1.2, 2.35, -1.6), (0.08, 0.3, 7.8), orange)
                for side, x in (("L", -1), ("R", 1))]
    wheels = [wheel(f"Wheel{i}", (x, r, z), r, 0.45)
              for i, (x, z) in enumerate([(-1.05, 4.6), (1.05, 4.6), (-1.05, -3.6), (1.05, -3.6),
                                          (-1.05, -4.8), (1.05, -4.8)])]
    body = [group("Tractor", cab), group("Trailer", trailer)] + wheels
    gate = door((0, 1.5 - r, -5.5), (-90, 0, 0), box("Gate", (0, 0.5, 0), (2.5, 1.0, 0.08), orange))
    colliders = [solid((0, 0.85 - r, 0.4), (2.2, 0.35, 10.6)),
                 solid((0, 1.4 - r, -1.6), (2.5, 0.2, 7.8)),
                 solid((0, 2.2 - r, 4.6), (2.5, 2.3, 2.6)),
                 solid((-1.2, 2.0 - r, -1.6), (0.1, 1.0, 7.8)),
                 solid((1.2, 2.0 - r, -1.6), (0.1, 1.0, 7.8))]
    controller = car_controller(2.1, 4.6, -4.2, r, 0.5, 28, engineTorque=640,
                                maxSpeedKmh=80, gearRatios=[4.4, 2.9, 2.0, 1.45, 1.1, 0.85],
                                finalDrive=4.8, brakeForce=60000, handbrakeForce=35000,
                                coastBrakeForce=5000, maxSteerAngle=38, highSpeedSteerAngle=6,
                                highSpeedKmh=60, steerSpeed=90, wheelGrip=2.5, antiRoll=60000,
                                rollInfluence=0.04, fuelConsumptionRate=0.4)
    return vehicle("Vehicle_TractorTrailer", body, colliders, controller, gate, 9000,
                   1.0)


def bus():
    yellow = [0.96, 0.78, 0.16, 1]
    r = 0.5
    riders = [placed(mesh(f"Rider{i}", "capsule", c), (x, 1.8 - r, z), scale=(0.45, 0.6, 0.45))
              for i, (x, z, c) in enumerate([(-0.7, 2.0, [0.3, 0.4, 0.8, 1]),
                                             (0.7, 0.5, [0.8, 0.3, 0.3, 1]),
                                             (-0.7, -1.5, [0.3, 0.7, 0.4, 1]),
                                             (0.7, -3.0, [0.6, 0.4, 0.7, 1])])]
    body = [mesh("Model", "bus", yellow),
            box("Bumper", (0, 0.55, 5.05), (2.5, 0.2, 0.1), DARK),
            box("Sign", (0, 3.0, 5.02), (1.6, 0.3, 0.04), DARK),
            box("RoofRack", (0, 3.1, -1.5), (2.1, 0.06, 6.0), DARK)]
    entry = door((1.28, 0.55 - r, 4.4), (0, -100, 0), group("Leaf", [
        box("Frame", (0, 1.1, -0.5), (0.06, 2.2, 1.0), DARK),
        box("Pane", (0.01, 1.3, -0.5), (0.06, 1.5, 0.8), GLASS)]))
    colliders = [solid((0, 1.75 - r, 0), (2.5, 2.6, 10.0))]
    controller = car_controller(2.2, 3.4, -3.0, r, 0.45, 30, engineTorque=480,
                                maxSpeedKmh=80, gearRatios=[3.5, 2.2, 1.5, 1.1, 0.85],
                                finalDrive=4.4, brakeForce=42000, handbrakeForce=25000,
                                coastBrakeForce=3500, maxSteerAngle=36, highSpeedSteerAngle=7,
                                highSpeedKmh=60, steerSpeed=110, wheelGrip=2.5, antiRoll=70000,
                                rollInfluence=0.04, fuelConsumptionRate=0.3)
    return vehicle("Vehicle_Bus", body, colliders, controller, entry, 6500, 0.9,
                   passengers="Passengers", bus=True, extra_children=[group("Passengers", riders)])


# ---------------------------------------------------------------------------------------------
# Variants: a base vehicle repainted, with parts of its own and its own handling. The cargo bed
# is the base's, so every variant carries animals wherever its base does.

def recolour(node, old, new):
    for component in node.get("components", []):
        fields = component.get("fields", {})
        if component["type"] == "MeshRenderer" and fields.get("color") == old:
            fields["color"] = list(new)
    for child in node.get("children", []):
        recolour(child, old, new)


def variant(base, name, paint, new_paint, parts=(), mass_scale=1.0, **tuning):
    node = copy.deepcopy(base())
    CARGO_BEDS[name] = CARGO_BEDS[node["name"]]
    node["name"] = name
    recolour(node, paint, new_paint)
    body = next(c for c in node["children"] if c["name"] == "Body")
    body["children"] += list(parts)
    for component in node["components"]:
        if component["type"] == "CarController":
            component["fields"].update(tuning)
        if component["type"] == "Rigidbody":
            component["fields"]["mass"] = round(component["fields"]["mass"] * mass_scale)
    return node


PICKUP_RED = [0.8, 0.16, 0.14, 1]
LIVESTOCK_RED = [0.72, 0.2, 0.16, 1]
BIG_TRUCK_BLUE = [0.2, 0.38, 0.7, 1]
OFF_ROAD_GREEN = [0.32, 0.45, 0.24, 1]
TRACTOR_ORANGE = [0.92, 0.5, 0.12, 1]
BUS_YELLOW = [0.96, 0.78, 0.16, 1]
SAND = [0.86, 0.72, 0.48, 1]


def snow_truck():
    """The livestock truck for ice: a plough, chains' grip, a lower top speed."""
    plough = box("Plough", (0, 0.55, 3.9), (2.8, 0.7, 0.15), [0.95, 0.55, 0.1, 1], (20, 0, 0))
    return variant(livestock_truck, "Vehicle_SnowTruck", LIVESTOCK_RED, [0.9, 0.92, 0.95, 1],
                   [plough], wheelGrip=3.0, maxSpeedKmh=75, engineTorque=460)


def desert_buggy():
    """The off-road car for dunes: sand paint, a roll bar, light and quick."""
    roll_bar = box("RollBar", (0, 2.25, -0.9), (1.7, 0.1, 0.1), DARK)
    return variant(off_road, "Vehicle_DesertBuggy", OFF_ROAD_GREEN, SAND, [roll_bar],
                   mass_scale=0.85, maxSpeedKmh=128, engineTorque=320, wheelGrip=3.1)


def flatbed_truck():
    """The big truck with a stronger engine, in farm green."""
    return variant(big_truck, "Vehicle_FlatbedTruck", BIG_TRUCK_BLUE, [0.25, 0.5, 0.3, 1],
                   engineTorque=680, maxSpeedKmh=80, wheelGrip=2.6)


def farm_van():
    """The pickup tuned for the road: faster, softer grip."""
    beacon = box("Beacon", (0, 1.85, 0.55), (0.4, 0.12, 0.2), [1, 0.6, 0.1, 1])
    return variant(pickup, "Vehicle_FarmVan", PICKUP_RED, [0.22, 0.42, 0.78, 1], [beacon],
                   maxSpeedKmh=135, engineTorque=250, wheelGrip=2.8)


def snow_crawler():
    """The off-road car for snow: high grip, slow and sure, with a light bar."""
    lights = box("FogLights", (0, 1.0, 2.6), (1.2, 0.15, 0.1), LAMP)
    return variant(off_road, "Vehicle_SnowCrawler", OFF_ROAD_GREEN, [0.85, 0.3, 0.15, 1],
                   [lights], maxSpeedKmh=100, engineTorque=360, wheelGrip=3.2)


def dune_hauler():
    """The tractor trailer for the desert: sand paint and the strongest pull."""
    return variant(tractor_trailer, "Vehicle_DuneHauler", TRACTOR_ORANGE, SAND,
                   engineTorque=760, maxSpeedKmh=85, wheelGrip=2.8)


def royal_coach():
    """The bus in purple and gold: the last daily prize."""
    crest = box("Crest", (0, 3.3, 4.6), (0.9, 0.4, 0.08), [1, 0.8, 0.2, 1])
    return variant(bus, "Vehicle_RoyalCoach", BUS_YELLOW, [0.45, 0.25, 0.6, 1], [crest],
                   engineTorque=540, maxSpeedKmh=90, wheelGrip=2.7)


# The vehicle numbers of the game are the positions in this list.
VEHICLES = [pickup, livestock_truck, big_truck, off_road, tractor_trailer, bus, snow_truck,
            desert_buggy, flatbed_truck, farm_van, snow_crawler, dune_hauler, royal_coach]


def vehicle_names():
    """Template names in vehicle-number order."""
    return [build()["name"] for build in VEHICLES]


# Names the showroom shows, by template name.
TITLES = {"Vehicle_Pickup": "Pickup", "Vehicle_LivestockTruck": "Livestock Truck",
          "Vehicle_BigTruck": "Big Truck", "Vehicle_OffRoad": "Off-Road Car",
          "Vehicle_TractorTrailer": "Tractor Trailer", "Vehicle_Bus": "Farm Bus",
          "Vehicle_SnowTruck": "Snow Truck", "Vehicle_DesertBuggy": "Desert Buggy",
          "Vehicle_FlatbedTruck": "Flatbed Truck", "Vehicle_FarmVan": "Farm Van",
          "Vehicle_SnowCrawler": "Snow Crawler", "Vehicle_DuneHauler": "Dune Hauler",
          "Vehicle_RoyalCoach": "Royal Coach"}
# The desert world's showroom list: vehicle numbers in browsing order.
DESERT_VEHICLES = [7, 3, 11, 0, 2, 9]
# The showroom's rating bars, in order.
RATINGS = ["Speed", "Power", "Grip", "Load"]
# Price of a vehicle for sale: PRICE_SCALE coins times the square of its four ratings
# total above PRICE_FLOOR, in steps of 500 coins.
PRICE_FLOOR = 150
PRICE_SCALE = 0.8


def ratings(node):
    """Percentages for the showroom's bars, from the vehicle's own handling and cargo bed."""
    car = next(c for c in node["components"] if c["type"] == "CarController")["fields"]
    mass = next(c for c in node["components"] if c["type"] == "Rigidbody")["fields"]["mass"]
    bed = CARGO_BEDS[node["name"]]["size"]
    pull = car["engineTorque"] * car["gearRatios"][0] * car["finalDrive"] / mass
    values = [car["maxSpeedKmh"] / 130, pull / 3.2, car["wheelGrip"] / 3.2,
              bed[0] * bed[1] / 20]
    return [max(10, min(100, round(v * 100))) for v in values]


def showroom():
    """Per vehicle number: template name, title, ratings, price and model (the "Body" group
    standing on the ground). Vehicle 0 is free; the others cost more the better they rate."""
    nodes = [build() for build in VEHICLES]
    entries = []
    for number, node in enumerate(nodes):
        body = next(c for c in node["children"] if c["name"] == "Body")
        rated = ratings(node)
        above = max(0, sum(rated) - PRICE_FLOOR)
        price = 0 if number == 0 else max(1, round(above * above * PRICE_SCALE / 500)) * 500
        entries.append({"name": node["name"], "title": TITLES[node["name"]], "ratings": rated,
                        "price": price, "body": {**body, "position": [0, 0, 0]}})
    return entries


def ride_heights():
    """How high each vehicle's root rests above the road, by template name: a parking pose
    at this height neither lifts nor sinks the vehicle."""
    def radius(node):
        car = next(c for c in node["components"] if c["type"] == "CarController")
        return car["fields"]["wheelRadius"]
    return {node["name"]: radius(node) for node in (build() for build in VEHICLES)}


# ---------------------------------------------------------------------------------------------
# Helicopter and cages.

# The helicopter's origin is this far above its skids (a start pose on a pad is this high above
# the deck): the kit looks for the ground with a ray from the origin, which must start above it.
SKID_DEPTH = 1.0
# Where a lifted cage hangs, in the helicopter's frame.
CAGE_POSITION = (0, -SKID_DEPTH - 3.6, 0.2)


def helicopter():
    return {"name": "Helicopter", "tag": "Player", "layer": "Player",
            "components": [
                {"type": "Rigidbody", "fields": {"mass": 1200}},
                solid((0, 0.8 - SKID_DEPTH, 0.2), (2.0, 1.6, 4.0)),
                {"type": "HelicopterController", "fields": {
                    "maxClimbSpeed": 6, "maxDescentSpeed": 4, "maxSpeed": 18, "maxYawRate": 75,
                    "maxTilt": 18, "speedResponse": 1.6}},
                {"type": "HeliTrigger", "fields": {"CagePosition": "CagePosition"}},
                # Reaches down to a carried cage's floor, so that the cage and drop volumes on
                # the ground are met from a low hover.
                {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                   "center": [0, -0.8 - SKID_DEPTH, 0.2],
                                                   "size": [3.0, 5.8, 5.0]}}],
            "children": [
                placed(mesh("Body", "helicopter", [0.98, 0.75, 0.15, 1]), (0, -SKID_DEPTH, 0)),
                placed({"name": "CagePosition"}, CAGE_POSITION),
                {"name": "Rotor Sound", "components": [
                    {"type": "AudioSource", "fields": {"clip": "rotor", "loop": True,
                                                       "playOnAwake": True, "volume": 0.9}}]}]}


CAGE_COLOR = [0.55, 0.35, 0.2, 1]


def caged_sheep():
    return placed(mesh("Animal", "sheep", [0.95, 0.94, 0.9, 1]), (0, 0.12, 0), (0, 30, 0))


def cage():
    """A cage waiting to be lifted; its first child, the slings and cable, shows once it hangs."""
    slings = [box(f"Sling{i}", (x * 0.5, 2.25, z * 0.5), (0.03, 1.0, 0.03), DARK,
                  (z * -28, 0, x * 28))
              for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    hanging = group("Hanging", slings + [
        box("Hook", (0, 2.75, 0), (0.18, 0.18, 0.18), STEEL),
        box("Cable", (0, 3.55, 0), (0.04, 1.6, 0.04), DARK)], active=False)
    return dict(mesh("Cage", "cage", CAGE_COLOR), children=[hanging, caged_sheep()])


def cage_drop():
    """The cage as it stands at a drop point once it has been set down there."""
    return dict(mesh("CageDrop", "cage", CAGE_COLOR), children=[caged_sheep()])


# ---------------------------------------------------------------------------------------------
# Animals: the player steers them on foot.

ANIMALS = {
    # name: model colour, capsule (radius, height), walk and run speed, turn rate
    "Cow": ([0.95, 0.93, 0.88, 1], (0.55, 1.8), (1.6, 4.0), 240),
    "Sheep": ([0.96, 0.95, 0.9, 1], (0.4, 1.1), (1.8, 4.6), 360),
    "Dog": ([0.7, 0.5, 0.3, 1], (0.3, 0.95), (2.6, 7.0), 540),
}


# The body bobs with the walking speed; it stands still while stowed ("hit").
BOB = {"motion": "Position", "offValue": [0, 0, 0], "onValue": [0, 0.06, 0], "duration": 0.22}


def animal(kind, spec=None, body=None, gait=BOB):
    """A steerable animal; SPEC, BODY and GAIT default to the kind's entry in ANIMALS, its own
    model and the bob."""
    color, (radius, height), (walk, run), turn = spec or ANIMALS[kind]
    return {"name": kind, "tag": "TpsPlayer", "layer": "Animal",
            "components": [
                {"type": "Rigidbody", "fields": {"mass": 50, "freezeRotation": True}},
                {"type": "CapsuleCollider", "fields": {"radius": radius, "height": height,
                                                       "center": [0, height / 2, 0]}},
                {"type": "WalkerController", "fields": {
                    "walkSpeed": walk, "runSpeed": run, "turnSpeed": turn,
                    "capsuleRadius": radius, "capsuleHeight": height}},
                {"type": "WalkerInput"},
                {"type": "Animator", "fields": {
                    "motion": gait["motion"], "target": "Body", "pulse": True,
                    "offValue": gait["offValue"], "onValue": gait["onValue"],
                    "duration": gait["duration"], "speedParameter": "InputMagnitude",
                    "offParameter": "hit"}},
                {"type": "ThirdPersonTrigger"}],
            "children": [body or mesh("Body", kind.lower(), color)]}


# ---------------------------------------------------------------------------------------------

def templates():
    """Every template this module owns, by file name."""
    made = {node["name"]: node for node in (build() for build in VEHICLES)}
    made["Helicopter"] = helicopter()
    made.update({f"Animal_{kind}": animal(kind) for kind in ANIMALS})
    made["Cage"] = cage()
    made["CageDrop"] = cage_drop()
    return made


def look_at(position, target):
    dx, dy, dz = (t - p for p, t in zip(position, target))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (round(pitch, 2), round(yaw, 2), 0)


def view(name, position, target, viewport, size, depth, fov=50):
    return placed({"name": name, "components": [{"type": "Camera", "fields": {
        "fieldOfView": fov, "viewportPosition": viewport, "viewportSize": size, "depth": depth,
        "backgroundColor": [0.6, 0.75, 0.9, 1]}}]}, position, look_at(position, target))


def garage_preview():
    """The vehicles in a row, the helicopter over its cage, the animals and cages in front:
    four views, one per corner of the screen."""
    floor = {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}],
             "children": [placed(mesh("Concrete", "plane", [0.62, 0.62, 0.6, 1]), (0, 0.5, 0),
                                 scale=(20, 1, 20))]}
    lines = [box(f"BayLine{i}", (-24 + i * 8, 0.01, 0), (0.15, 0.02, 14), [0.95, 0.9, 0.3, 1])
             for i in range(len(VEHICLES) + 1)]
    row = [{"template": name, "position": [-20 + i * 8, 0.7, 0], "rotation": [0, 200, 0]}
           for i, name in enumerate(vehicle_names())]
    # The livestock truck shows its ramp down.
    row[1]["overrides"] = {"Door": {"Animator": {"onParameter": ""}}}
    heli = {"template": "Helicopter", "position": [0, 8, 22], "rotation": [0, 160, 0],
            "children": [{"template": "Cage", "position": list(CAGE_POSITION)}]}
    yard = [{"template": "Animal_Cow", "position": [-6, 0, 16], "rotation": [0, 150, 0]},
            {"template": "Animal_Sheep", "position": [-3, 0, 15], "rotation": [0, 190, 0]},
            {"template": "Animal_Dog", "position": [-1, 0, 14], "rotation": [0, 220, 0]},
            {"template": "Cage", "position": [4, 0, 15], "rotation": [0, 15, 0]},
            {"template": "CageDrop", "position": [7.5, 0, 15], "rotation": [0, -10, 0]}]
    cameras = [view("Overview", (0, 12, -36), (0, 1, 4), [0, 0.5], [0.5, 0.5], 0),
               view("Ramp", (-8, 3.2, 9), (-12, 1, 2), [0.5, 0.5], [0.5, 0.5], 1),
               view("Hover", (11, 6, 12), (0, 4.5, 22), [0, 0], [0.5, 0.5], 2),
               view("Yard", (1, 2.5, 6), (1, 0.6, 15), [0.5, 0], [0.5, 0.5], 3)]
    sun = {"name": "Sun", "rotation": [50, -30, 0],
           "components": [{"type": "Light", "fields": {"ambientColor": [0.45, 0.5, 0.6, 1]}}]}
    return {"objects": [sun, floor] + lines + row + [heli] + yard + cameras}


def write(content=CONTENT):
    for name, node in templates().items():
        (content / "templates" / f"{name}.json").write_text(json.dumps(node, indent=1) + "\n")
    (content / "scenes" / "GaragePreview.json").write_text(
        json.dumps(garage_preview(), indent=1) + "\n")


if __name__ == "__main__":
    write()
    print("wrote " + ", ".join(templates()) + ", GaragePreview")
