"""Expands the compact level designs of content/levels/levels.json into level objects.

A level lists its tasks in playing order; each task becomes one objective object:
  {"load": ANIMAL, "from": PLACE}  the animal takes the walking controls; a loading bay waits
                                   behind the vehicle where it stands now
  {"park": PLACE}                  the vehicle is handed back and parks at PLACE
  {"unload": PEN}                  the last animal loaded comes out and walks into PEN
  {"walk": ANIMAL, "from": PLACE, "to": PEN}   on foot from PLACE into PEN
  {"cages": [[PICK, DROP], ...]}   the helicopter lifts each cage to its drop point through a
                                   chain of rings, following the guidance arrow; with "pad":
                                   PLACE in a driven level, the vehicle is parked and the
                                   helicopter taken over there first
  {"gates": [PLACE, ...]}          the vehicle drives through each gate in turn
Every task carries its statement ("say"); "stage": true starts a new stage of the level.
Places are looked up in the world of the level's environment (environments.py); every level
switches its own world on and the others off."""
import math

from environments import ENVIRONMENTS, FREE_ROAM, environment_of
from level_checks import check_designs
from vehicles import CARGO_BEDS
from world import RIDE_HEIGHT

# Animals walk into a bay on the ground behind the livestock truck's ramp and ride on its bed
# floor, the first one loaded nearest the cab.
BED = CARGO_BEDS["Vehicle_LivestockTruck"]
TAILGATE_Z = BED["floor"][2] - BED["size"][1] / 2 - 1.2  # beyond the lowered ramp [Units: m]
STOW_SPACING = 2.0                                          # between animals [Units: m]
BAY_SIZE = [3.5, 2.5, 3.0]

PARK_ZONE = [12, 4, 16]   # where the marker starts pulsing
MARKER = [3.4, 0.05, 8.5]
PARK_SPOT = [MARKER[0], 3, MARKER[2]]  # the marked box: touching it parks the vehicle
TIGHT_MARKER = [2.9, 0.05, 8.5]
TIGHT_SPOT = [1.2, 3, 4.0]  # a tight place parks only a vehicle that is well inside it
BOLLARD = [0.3, 1.0, 0.3]
BOLLARD_COLOUR = [0.95, 0.5, 0.1, 1]
PEN_VOLUME = [7, 3, 7]

RING_HEIGHT = 22
RING_RADIUS = 7
HOOK_VOLUME = [10, 14, 10]  # over a cage point: low enough to hook or set down a cage

YELLOW = [1, 0.85, 0.1, 0.7]
GREEN = [0.3, 0.9, 0.4, 0.45]
RING_COLOUR = [1, 0.75, 0.1, 0.45]
BEACON_COLOUR = [0.3, 0.8, 1, 0.3]

GATE_RADIUS = 8
GATE_COLOUR = [0.3, 0.9, 1, 0.35]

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


def at_place(obj, pose, on_ground=True):
    """OBJ at POSE (a place's position and heading); on the ground, or at the pose's height."""
    (x, y, z), heading = pose
    obj["position"] = [x, 0 if on_ground else y, z]
    obj["rotation"] = [0, heading, 0]
    return obj


def local_offset(pose, offset):
    """World position of `offset` (x right, y up, z forward) in the frame of POSE."""
    (x, y, z), heading = pose
    yaw = math.radians(heading)
    ox, oy, oz = offset
    return (round(x + ox * math.cos(yaw) + oz * math.sin(yaw), 3), round(y + oy, 3),
            round(z - ox * math.sin(yaw) + oz * math.cos(yaw), 3))


def bollards(marker):
    """Posts along both sides of a tight parking place, clear of the vehicle's wheels."""
    x, z = marker[0] / 2 + 0.9, marker[2] / 2 - 0.5
    return [{"name": f"Bollard{i}", "layer": "Obstacle", "position": [sx * x, BOLLARD[1] / 2, sz * z],
             "scale": BOLLARD,
             "components": [component("MeshRenderer", mesh="box", color=BOLLARD_COLOUR),
                            component("BoxCollider", size=[1, 1, 1])]}
            for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]


def parking_place(place, pose, ids, tight=False):
    """The parking volume at PLACE; its first child is the spot, the route's end. A tight place
    has a narrower box, a smaller trigger at its centre and posts at its corners."""
    spot_id, marker_id = ids.new("spot"), ids.new("marker")
    size = TIGHT_MARKER if tight else MARKER
    marker = marker_mesh("Marker", "box", YELLOW, (0, 0.03, 0), size)
    marker.update(id=marker_id)
    marker["components"].append({"type": "Animator", "enabled": False, "fields": {
        "motion": "Scale", "offValue": size, "onValue": [size[0] * 1.15, size[1],
                                                         size[2] * 1.08],
        "duration": 0.6, "pulse": True}})
    spot = {"name": "Spot", "id": spot_id, "layer": "Trigger",
            "components": [component("ParkVehicle", ObjectToHide=f"#{marker_id}",
                                     VehiclePosition=f"#{spot_id}_pose"),
                           trigger(TIGHT_SPOT if tight else PARK_SPOT)],
            "children": [{"name": "VehiclePosition", "id": f"{spot_id}_pose",
                          "position": [0, RIDE_HEIGHT, 0]}, marker]}
    zone = {"name": f"Parking{place}", "layer": "Trigger",
            "components": [component("ParkingTrigger", animator=f"#{marker_id}"),
                           trigger(PARK_ZONE)],
            "children": [spot] + (bollards(size) if tight else [])}
    return at_place(zone, pose)


def route_to(parking):
    """Points the minimap route at a parking place's spot while its objective is on."""
    spot = parking["children"][0]
    return component("MapPathTarget", Target=f"#{spot['id']}_pose")


def loading_bay(vehicle_pose, slot, slots):
    """A bay behind the vehicle standing at VEHICLE_POSE; its first child is the stowing pose."""
    heading = vehicle_pose[1]
    x, _, z = local_offset(vehicle_pose, (0, 0, TAILGATE_Z - BAY_SIZE[2] / 2))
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


def pen_volume(pen, pose):
    """The delivery volume inside PEN; a delivered animal stays with the level."""
    volume = {"name": f"Pen{pen}", "layer": "Trigger",
              "components": [component("ParkAnimal", MakeChild=False), trigger(PEN_VOLUME)],
              "children": [marker_mesh("Marker", "box", GREEN, (0, 0.03, 0),
                                       (PEN_VOLUME[0], 0.05, PEN_VOLUME[2]))]}
    return at_place(volume, pose)


def animal(kind, pose):
    return at_place({"template": f"Animal_{kind}", "name": kind}, pose, on_ground=False)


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


def cage_point(pose, cage_ref, is_drop, ids):
    """A checkpoint whose volume belongs to the cage hook, so only the lift or drop counts."""
    point_id = ids.new("drop" if is_drop else "pick")
    hook = {"name": "Hook", "layer": "Trigger",
            "components": [component("PickAnimal", Cage=cage_ref, checkpoint=f"#{point_id}",
                                     isDrop=is_drop), trigger(HOOK_VOLUME)]}
    beacon = marker_mesh("Beacon", "cylinder", BEACON_COLOUR, (0, 10, 0), (10, 10, 10))
    return at_place({"name": "DropPoint" if is_drop else "CagePoint", "id": point_id,
                     "active": False, "components": [component("Checkpoint")],
                     "children": [hook, beacon]}, pose)


def heading_between(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])), 1)


def midpoint_ring(a, b, ids):
    middle = ((a[0] + b[0]) / 2, RING_HEIGHT, (a[2] + b[2]) / 2)
    return ring(middle, heading_between(a, b), ids)


def cage_chain(pairs, places, start_place, ids, templates):
    """Rings, cage points and cages of a helicopter round trip; returns (chain ids, objects)."""
    chain, objects = [], []
    previous = places[start_place][0]
    for number, (pick, drop) in enumerate(pairs, start=1):
        cage_id, shown_id = ids.new("cage"), ids.new("cagedrop")
        objects.append(at_place({"template": "Cage", "name": f"Cage{number}", "id": cage_id},
                                places[pick]))
        objects.append(at_place({"template": "CageDrop", "name": f"CageDrop{number}",
                                 "id": shown_id, "active": False}, places[drop]))
        for place, is_drop, cage, template in ((pick, False, cage_id, "Cage"),
                                               (drop, True, shown_id, "CageDrop")):
            here = places[place][0]
            hoop = midpoint_ring(previous, here, ids)
            point = cage_point(places[place], f"#{cage}" if templates.has(template) else None,
                               is_drop, ids)
            objects += [hoop, point]
            chain += [hoop["id"], point["id"]]
            previous = here
    return chain, templates.keep(objects)


def gate(pose, ids):
    """A checkpoint on the road: a ring standing upright across it, any contact passes it."""
    gate_id = ids.new("gate")
    obj = {"name": "Gate", "id": gate_id, "active": False, "layer": "Trigger",
           "components": [component("Checkpoint"),
                          component("SphereCollider", isTrigger=True, radius=GATE_RADIUS)],
           "children": [marker_mesh("Hoop", "cylinder", GATE_COLOUR, (0, GATE_RADIUS - 2, 0),
                                    (2 * GATE_RADIUS, 0.3, 2 * GATE_RADIUS), (90, 0, 0))]}
    return at_place(obj, pose)


def gate_arrow(pose):
    """A signpost hovering over the road where the gates begin, turning toward the next one."""
    x, _, z = pose[0]
    arrow = {"name": "GateArrow", "position": [x, 9, z],
             "components": [component("LookAtTargetController", smooth=True, damping=6)],
             "children": [marker_mesh("Arrow", "marker", [1, 0.4, 0.1, 1], (0, 0, 1.8),
                                      (1.5, 1.5, 1.5), (-90, 0, 0))]}
    return arrow


class LevelBuilder:
    """Turns one level design into its level object, following where the vehicle stands."""

    def __init__(self, design, name, prefix, templates, environment, free=False):
        self.design, self.name, self.templates, self.free = design, name, templates, free
        self.places = environment.places
        self.environment = environment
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
        places = self.places
        if "load" in task:
            loads = sum("load" in t for t in self.design["tasks"])
            bay = loading_bay(places[self.vehicle_at], self.loaded, loads)
            self.loaded += 1
            return self.objective(task, [], [animal(task["load"], places[task["from"]]), bay])
        if "park" in task:
            self.vehicle_at = task["park"]
            place = parking_place(task["park"], places[task["park"]], self.ids,
                                  task.get("tight", False))
            return self.objective(task, [component("DriveTruckAgain"), route_to(place)], [place])
        if "unload" in task:
            self.loaded -= 1
            return self.objective(task, [component("ActiveLoadedAnimal")],
                                  [pen_volume(task["unload"], places[task["unload"]])])
        if "walk" in task:
            return self.objective(task, [], [animal(task["walk"], places[task["from"]]),
                                             pen_volume(task["to"], places[task["to"]])])
        if "cages" in task:
            takes_off = task.get("pad", self.design["start"])
            chain, objects = cage_chain(task["cages"], places, takes_off, self.ids,
                                        self.templates)
            fields = {"CheckpointsList": [f"#{c}" for c in chain]}
            if self.templates.has("Helicopter"):
                fields["Arrow"] = ARROW_PATH
            components = [component("CheckpointController", **fields)]
            if "pad" in task:
                pad = at_place({"name": "HelicopterPad", "id": self.ids.new("pad")},
                               places[task["pad"]], on_ground=False)
                components.insert(0, component("TakeHelicopter", Pad=f"#{pad['id']}"))
                objects.append(pad)
            return self.objective(task, components, objects)
        gates = [gate(places[place], self.ids) for place in task["gates"]]
        arrow = gate_arrow(places[self.vehicle_at])
        arrow["id"] = self.ids.new("arrow")
        chain = component("CheckpointController", CheckpointsList=[f"#{g['id']}" for g in gates],
                          Arrow=f"#{arrow['id']}")
        return self.objective(task, [component("DriveTruckAgain"), chain], gates + [arrow])

    def drop_off(self, place, number):
        drop_id = self.ids.new("dropoff")
        statement = component("ObjectiveStatment",
                              Statment="Passengers are waiting: follow the route to the stop.")
        return {"name": f"DropOff{number}", "id": drop_id, "active": False,
                "components": [statement, component("DriveTruckAgain")],
                "children": [parking_place(place, self.places[place], self.ids)]}

    def build(self, level_id, world_ids):
        objectives = [self.task(task) for task in self.design["tasks"]]
        drops = [self.drop_off(place, n) for n, place in enumerate(self.design.get("dropoffs", []))]
        start_id = self.ids.new("start")
        (x, y, z), heading = self.places[self.design["start"]]
        start = {"name": "StartPose", "id": start_id, "position": [x, y, z],
                 "rotation": [0, heading, 0]}
        properties = component(
            "LevelProperties", CurrentLevelType=self.design.get("type", "Drive"),
            PlayerPosition=f"#{start_id}", LevelObjective=[f"#{i}" for i in self.objective_ids],
            DropPosition=[f"#{d['id']}" for d in drops], LevelStatment=self.design["briefing"],
            freemode=self.free)
        own = world_ids[self.environment.mode]
        switch = component("WorldSwitch", World=f"#{own}",
                           Others=[f"#{w}" for w in world_ids if w != own])
        return {"name": self.name, "id": level_id, "active": False,
                "components": [switch, properties], "children": [start] + objectives + drops}


def world_id(environment):
    return f"world{environment.mode}"


def build_levels(designs, templates):
    """(level objects in level order, the free-roam level, rewards by level); a design with a
    fault is refused with a DesignError naming the level and the field."""
    check_designs(designs, templates)
    world_ids = [world_id(e) for e in ENVIRONMENTS]
    levels = [LevelBuilder(d, f"Level{d['level']}", f"l{d['level']}", templates,
                           environment_of(d["level"])).build(f"level{d['level']}", world_ids)
              for d in designs["levels"]]
    free = LevelBuilder(designs["free"], "FreeRoam", "free", templates, FREE_ROAM,
                        free=True).build("freeroam", world_ids)
    rewards = [d["reward"] for d in designs["levels"]]
    return levels, free, rewards
