"""Expands the compact level designs of content/levels/levels.json into level objects.

A level lists its tasks in playing order; each task becomes one objective object:
  {"load": ANIMAL, "from": PLACE}  the animal takes the walking controls; a loading bay waits
                                   behind the vehicle where it stands now
  {"park": PLACE}                  the vehicle is handed back and parks at PLACE
  {"unload": PEN}                  the last animal loaded comes out and walks into PEN
  {"walk": ANIMAL, "from": PLACE, "to": PEN}   on foot from PLACE into PEN
  {"cages": [[PICK, DROP], ...]}   the helicopter lifts each cage to its drop point through a
                                   chain of rings, following the guidance arrow
Every task carries its statement ("say"); "stage": true starts a new stage of the level."""
import math

from vehicles import CARGO_BEDS
from world import PLACES, RIDE_HEIGHT, local_offset

# Animals walk into a bay on the ground behind the livestock truck's ramp and ride on its bed
# floor, the first one loaded nearest the cab.
BED = CARGO_BEDS["Vehicle_LivestockTruck"]
TAILGATE_Z = BED["floor"][2] - BED["size"][1] / 2 - 1.2  # beyond the lowered ramp [Units: m]
STOW_SPACING = 2.0                                          # between animals [Units: m]
BAY_SIZE = [3.5, 2.5, 3.0]

PARK_ZONE = [12, 4, 16]   # where the marker starts pulsing
MARKER = [3.4, 0.05, 8.5]
PARK_SPOT = [MARKER[0], 3, MARKER[2]]  # the marked box: touching it parks the vehicle
PEN_VOLUME = [7, 3, 7]

RING_HEIGHT = 22
RING_RADIUS = 7
HOOK_VOLUME = [10, 14, 10]  # over a cage point: low enough to hook or set down a cage

YELLOW = [1, 0.85, 0.1, 0.7]
GREEN = [0.3, 0.9, 0.4, 0.45]
RING_COLOUR = [1, 0.75, 0.1, 0.45]
BEACON_COLOUR = [0.3, 0.8, 1, 0.3]

ARROW_PATH = "Helicopter/GuideArrow"


def component(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def trigger(size):
    """A trigger box of SIZE standing on its object's origin."""
    return component("BoxCollider", isTrigger=True, size=list(size), center=[0, size[1] / 2, 0])


def marker_mesh(name, mesh_name, color, position, scale, rotation=(0, 0, 0)):
    return {"name": name, "position": list(position), "rotation": list(rotation),
            "scale": list(scale),
            "components": [component("MeshRenderer", mesh=mesh_name, color=color,
                                     castShadows=False)]}


def at_place(obj, place, on_ground=True):
    """OBJ at PLACE, facing its heading; on the ground, or at the place's own height."""
    (x, y, z), heading = PLACES[place]
    obj["position"] = [x, 0 if on_ground else y, z]
    obj["rotation"] = [0, heading, 0]
    return obj


def parking_place(place, ids):
    """The parking volume at PLACE; its first child is the spot, the route's end."""
    spot_id, marker_id = ids.new("spot"), ids.new("marker")
    marker = marker_mesh("Marker", "box", YELLOW, (0, 0.03, 0), MARKER)
    marker.update(id=marker_id)
    marker["components"].append({"type": "Animator", "enabled": False, "fields": {
        "motion": "Scale", "offValue": MARKER, "onValue": [MARKER[0] * 1.15, MARKER[1],
                                                           MARKER[2] * 1.08],
        "duration": 0.6, "pulse": True}})
    spot = {"name": "Spot", "id": spot_id, "layer": "Trigger",
            "components": [component("ParkVehicle", ObjectToHide=f"#{marker_id}",
                                     VehiclePosition=f"#{spot_id}_pose"), trigger(PARK_SPOT)],
            "children": [{"name": "VehiclePosition", "id": f"{spot_id}_pose",
                          "position": [0, RIDE_HEIGHT, 0]}, marker]}
    zone = {"name": f"Parking{place}", "layer": "Trigger",
            "components": [component("ParkingTrigger", animator=f"#{marker_id}"),
                           trigger(PARK_ZONE)],
            "children": [spot]}
    return at_place(zone, place)


def route_to(parking):
    """Points the minimap route at a parking place's spot while its objective is on."""
    spot = parking["children"][0]
    return component("MapPathTarget", Target=f"#{spot['id']}_pose")


def loading_bay(vehicle_place, slot, slots):
    """A bay behind the vehicle standing at VEHICLE_PLACE; its first child is the stowing pose."""
    (_, _, _), heading = PLACES[vehicle_place]
    x, _, z = local_offset(vehicle_place, (0, 0, TAILGATE_Z - BAY_SIZE[2] / 2))
    floor_x, floor_y, floor_z = BED["floor"]
    front = floor_z + BED["size"][1] / 2 - STOW_SPACING / 2
    stow_z = front - slot * STOW_SPACING - (TAILGATE_Z - BAY_SIZE[2] / 2)
    return {"name": "LoadingBay", "layer": "Trigger", "position": [x, 0, z],
            "rotation": [0, heading, 0],
            "components": [component("ParkAnimal", MakeChild=True), trigger(BAY_SIZE),
                           component("CargoBay", slot=slot, slots=slots, spacing=STOW_SPACING)],
            "children": [{"name": "Stowed", "position": [floor_x, RIDE_HEIGHT + floor_y,
                                                         round(stow_z, 3)]},
                         marker_mesh("Marker", "box", GREEN, (0, 0.03, 0),
                                     (BAY_SIZE[0], 0.05, BAY_SIZE[2]))]}


def pen_volume(pen):
    """The delivery volume inside PEN; a delivered animal stays with the level."""
    volume = {"name": f"Pen{pen}", "layer": "Trigger",
              "components": [component("ParkAnimal", MakeChild=False), trigger(PEN_VOLUME)],
              "children": [marker_mesh("Marker", "box", GREEN, (0, 0.03, 0),
                                       (PEN_VOLUME[0], 0.05, PEN_VOLUME[2]))]}
    return at_place(volume, pen)


def animal(kind, place):
    return at_place({"template": f"Animal_{kind}", "name": kind}, place, on_ground=False)


class Ids:
    """Scene-wide unique ids under one level's prefix."""

    def __init__(self, prefix):
        self.prefix, self.count = prefix, 0

    def new(self, what):
        self.count += 1
        return f"{self.prefix}_{what}{self.count}"


class Templates:
    """Which of the other parts' templates exist; pieces without theirs are left out."""

    def __init__(self, available):
        self.available = set(available)

    def has(self, name):
        return name in self.available

    def keep(self, objects):
        return [o for o in objects if "template" not in o or self.has(o["template"])]


def ring(position, heading, ids):
    return {"name": "Ring", "id": ids.new("ring"), "active": False, "layer": "Trigger",
            "position": list(position), "rotation": [0, heading, 0],
            "components": [component("Checkpoint"),
                           component("SphereCollider", isTrigger=True, radius=RING_RADIUS)],
            "children": [marker_mesh("Hoop", "cylinder", RING_COLOUR, (0, 0, 0),
                                     (2 * RING_RADIUS, 0.3, 2 * RING_RADIUS), (90, 0, 0))]}


def cage_point(place, cage_ref, is_drop, ids):
    """A checkpoint whose volume belongs to the cage hook, so only the lift or drop counts."""
    point_id = ids.new("drop" if is_drop else "pick")
    hook = {"name": "Hook", "layer": "Trigger",
            "components": [component("PickAnimal", Cage=cage_ref, checkpoint=f"#{point_id}",
                                     isDrop=is_drop), trigger(HOOK_VOLUME)]}
    beacon = marker_mesh("Beacon", "cylinder", BEACON_COLOUR, (0, 10, 0), (10, 10, 10))
    return at_place({"name": "DropPoint" if is_drop else "CagePoint", "id": point_id,
                     "active": False, "components": [component("Checkpoint")],
                     "children": [hook, beacon]}, place)


def heading_between(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])), 1)


def midpoint_ring(a, b, ids):
    middle = ((a[0] + b[0]) / 2, RING_HEIGHT, (a[2] + b[2]) / 2)
    return ring(middle, heading_between(a, b), ids)


def cage_chain(pairs, start_place, ids, templates):
    """Rings, cage points and cages of a helicopter round trip; returns (chain ids, objects)."""
    chain, objects = [], []
    previous = PLACES[start_place][0]
    for number, (pick, drop) in enumerate(pairs, start=1):
        cage_id, shown_id = ids.new("cage"), ids.new("cagedrop")
        objects.append(at_place({"template": "Cage", "name": f"Cage{number}", "id": cage_id},
                                pick))
        objects.append(at_place({"template": "CageDrop", "name": f"CageDrop{number}",
                                 "id": shown_id, "active": False}, drop))
        for place, is_drop, cage, template in ((pick, False, cage_id, "Cage"),
                                               (drop, True, shown_id, "CageDrop")):
            here = PLACES[place][0]
            hoop = midpoint_ring(previous, here, ids)
            point = cage_point(place, f"#{cage}" if templates.has(template) else None, is_drop,
                               ids)
            objects += [hoop, point]
            chain += [hoop["id"], point["id"]]
            previous = here
    return chain, templates.keep(objects)


class LevelBuilder:
    """Turns one level design into its level object, following where the vehicle stands."""

    def __init__(self, design, name, prefix, templates, free=False):
        self.design, self.name, self.templates, self.free = design, name, templates, free
        self.ids = Ids(prefix)
        self.vehicle_at = design["start"]
        self.loaded = 0
        self.objective_ids = []

    def objective(self, task, components, children):
        objective_id = self.ids.new("objective")
        self.objective_ids.append(objective_id)
        statement = component("ObjectiveStatment", Statment=task["say"],
                              IsShowCompleteLevel=bool(task.get("stage", False)))
        return {"name": f"Objective{len(self.objective_ids) - 1}", "id": objective_id,
                "active": False, "components": [statement] + components,
                "children": self.templates.keep(children)}

    def task(self, task):
        if "load" in task:
            loads = sum("load" in t for t in self.design["tasks"])
            bay = loading_bay(self.vehicle_at, self.loaded, loads)
            self.loaded += 1
            return self.objective(task, [], [animal(task["load"], task["from"]), bay])
        if "park" in task:
            self.vehicle_at = task["park"]
            place = parking_place(task["park"], self.ids)
            return self.objective(task, [component("DriveTruckAgain"), route_to(place)], [place])
        if "unload" in task:
            self.loaded -= 1
            return self.objective(task, [component("ActiveLoadedAnimal")],
                                  [pen_volume(task["unload"])])
        if "walk" in task:
            return self.objective(task, [], [animal(task["walk"], task["from"]),
                                             pen_volume(task["to"])])
        if "cages" in task:
            chain, objects = cage_chain(task["cages"], self.design["start"], self.ids,
                                        self.templates)
            fields = {"CheckpointsList": [f"#{c}" for c in chain]}
            if self.templates.has("Helicopter"):
                fields["Arrow"] = ARROW_PATH
            return self.objective(task, [component("CheckpointController", **fields)], objects)
        raise ValueError(f"{self.name}: task {task} has none of load, park, unload, walk, cages")

    def drop_off(self, place, number):
        drop_id = self.ids.new("dropoff")
        statement = component("ObjectiveStatment",
                              Statment="Passengers are waiting: follow the route to the stop.")
        return {"name": f"DropOff{number}", "id": drop_id, "active": False,
                "components": [statement, component("DriveTruckAgain")],
                "children": [parking_place(place, self.ids)]}

    def build(self, level_id):
        objectives = [self.task(task) for task in self.design["tasks"]]
        drops = [self.drop_off(place, n) for n, place in enumerate(self.design.get("dropoffs", []))]
        start_id = self.ids.new("start")
        (x, y, z), heading = PLACES[self.design["start"]]
        start = {"name": "StartPose", "id": start_id, "position": [x, y, z],
                 "rotation": [0, heading, 0]}
        properties = component(
            "LevelProperties", CurrentLevelType=self.design.get("type", "Drive"),
            PlayerPosition=f"#{start_id}", LevelObjective=[f"#{i}" for i in self.objective_ids],
            DropPosition=[f"#{d['id']}" for d in drops], LevelStatment=self.design["briefing"],
            freemode=self.free)
        return {"name": self.name, "id": level_id, "active": False,
                "components": [properties], "children": [start] + objectives + drops}


def build_levels(designs, templates):
    """(level objects in level order, their ids, the free-roam level, rewards by level)."""
    numbers = [d["level"] for d in designs["levels"]]
    if numbers != list(range(1, len(numbers) + 1)):
        raise ValueError(f"levels must be numbered 1, 2, ... in order; found {numbers}")
    rewards = [d["reward"] for d in designs["levels"]]
    played = [d for d in designs["levels"] if "tasks" in d]
    if [d["level"] for d in played] != list(range(1, len(played) + 1)):
        raise ValueError("designed levels must come first, without gaps")
    levels = [LevelBuilder(d, f"Level{d['level']}", f"l{d['level']}", templates)
              .build(f"level{d['level']}") for d in played]
    free = LevelBuilder(designs["free"], "FreeRoam", "free", templates, free=True).build("freeroam")
    return levels, free, rewards
