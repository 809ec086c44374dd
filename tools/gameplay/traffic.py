"""Ambient traffic of the gameplay scene: the traffic vehicle and pedestrian templates
(content/templates/Traffic_*.json, Pedestrian_*.json) and the "Traffic" object of a world: the
traffic manager, the spawner that rides along with the player, the road graph along every road
of the world, a junction at each crossing and the sidewalks the pedestrians walk on.

Road graph: a point every NODE_SPACING metres along each road's centre line, 1 m above the road,
linked previous/next in the road's own order; each end links back to its neighbour, so traffic
turns round there. Where a corner of one road lies on another, each road has a point there and
lists the others' as its branches: traffic may turn off onto the crossing road either way. Roads of TWO_WAY_MIN_WIDTH and more carry a lane each way, WIDTH / 4 to the
right of the centre; narrower ones are one way, with lanes spread over the middle half."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from make_demo_scenes import CONTENT, mesh, placed  # noqa: E402

NODE_SPACING = 20        # metres between road-graph points
NODE_HEIGHT = 1          # above the road, so that the spawner's ray down finds it
TWO_WAY_MIN_WIDTH = 8    # roads at least this wide carry traffic both ways [m]
JUNCTION_RADIUS = 12     # [m]
SIDEWALK_WIDTH = 2.5     # [m]
VERGE = 1                # grass between a road's edge and its sidewalk [m]
SIDEWALK_COLOUR = [0.72, 0.7, 0.66, 1]
ROAD_NODE_LAYER = 17     # "RoadNode" in content/layers.json
RIDE_HEIGHT = 0.5        # traffic vehicles' roots stand this high over the road

TYRE = [0.12, 0.12, 0.13, 1]
DARK = [0.18, 0.18, 0.2, 1]
SKIN = [0.93, 0.76, 0.62, 1]


def box(name, center, size, color, rotation=(0, 0, 0)):
    return placed(mesh(name, "box", color), center, rotation, size)


def collider(center, size):
    return {"type": "BoxCollider", "fields": {"center": list(center), "size": list(size)}}


# ---------------------------------------------------------------------------------------------
# Traffic vehicles. Roots face +Z at ride height; models stand on y = 0 and are lowered by it.

def traffic_vehicle(name, model, size, driving, extra_components=(), extra_children=()):
    width, height, length = size
    fields = {"bodyLength": length, "rideHeight": RIDE_HEIGHT}
    fields.update(driving)
    return {"name": name, "tag": "Vehicle", "layer": "Vehicle",
            "components": [{"type": "Rigidbody", "fields": {
                "mass": 1200, "isKinematic": True, "freezeRotation": True, "drag": 1.5,
                "angularDrag": 5}},
                           collider((0, height / 2 - RIDE_HEIGHT + 0.15, 0),
                                    (width, height - 0.3, length)),
                           {"type": "AIVehicle", "fields": fields},
                           {"type": "DestroyGameObject", "fields": {"vehicle": True,
                                                                    "myRoot": "."}}]
            + list(extra_components),
            "children": [placed({"name": "Body", "children": model}, (0, -RIDE_HEIGHT, 0))]
            + list(extra_children)}


def car(name, color, cruise):
    return traffic_vehicle(name, [mesh("Model", "car", color)], (1.8, 1.65, 4.2),
                           {"cruiseSpeed": cruise})


def van():
    white = [0.92, 0.92, 0.9, 1]
    model = [box("Cargo", (0, 1.35, -0.5), (2.0, 2.1, 3.4), white),
             box("Cab", (0, 1.05, 1.75), (2.0, 1.5, 1.3), white),
             box("Windscreen", (0, 1.45, 2.41), (1.8, 0.6, 0.04), [0.55, 0.78, 0.92, 1]),
             box("Stripe", (0, 1.1, -0.5), (2.02, 0.25, 3.3), [0.2, 0.45, 0.8, 1])]
    model += [wheel(f"Wheel{i}", (x, 0.38, z), 0.38, 0.3)
              for i, (x, z) in enumerate([(-0.9, 1.6), (0.9, 1.6), (-0.9, -1.4), (0.9, -1.4)])]
    return traffic_vehicle("Traffic_Van", model, (2.0, 2.4, 5.0), {"cruiseSpeed": 8})


def lorry():
    return traffic_vehicle("Traffic_Lorry", [mesh("Model", "truck", [0.3, 0.55, 0.35, 1])],
                           (2.4, 3.0, 7.0), {"cruiseSpeed": 7, "bendSpeed": 3})


def wheel(name, center, radius, width):
    return placed(mesh(name, "cylinder", TYRE), center, (0, 0, 90), (radius * 2, width, radius * 2))


def tractor():
    red = [0.8, 0.15, 0.12, 1]
    model = [box("Bonnet", (0, 1.0, 0.7), (1.0, 0.8, 1.8), red),
             box("Cab", (0, 1.75, -0.6), (1.3, 1.5, 1.2), [0.55, 0.78, 0.92, 1]),
             box("Roof", (0, 2.55, -0.6), (1.45, 0.08, 1.35), red),
             box("Exhaust", (0.35, 1.8, 1.2), (0.08, 0.8, 0.08), DARK),
             wheel("RearLeft", (-0.85, 0.75, -0.7), 0.75, 0.45),
             wheel("RearRight", (0.85, 0.75, -0.7), 0.75, 0.45),
             wheel("FrontLeft", (-0.7, 0.45, 1.2), 0.45, 0.3),
             wheel("FrontRight", (0.7, 0.45, 1.2), 0.45, 0.3)]
    return traffic_vehicle("Traffic_Tractor", model, (2.1, 2.6, 3.6),
                           {"cruiseSpeed": 5, "bendSpeed": 3})


def body_part(name, position, size, color, mass, rotation=(0, 0, 0), joint=None, children=()):
    """One rigid body of the rider's ragdoll: kinematic while the rider sits, its collider off
    until the rider is thrown; `joint` ties it to the part it hangs from."""
    components = [{"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True,
                                                    "angularDrag": 0.5}},
                  {"type": "BoxCollider", "enabled": False, "fields": {"size": list(size)}}]
    if joint:
        components.append(joint)
    return {"name": name, "id": name.lower(), "position": list(position),
            "rotation": list(rotation), "layer": "Vehicle", "components": components,
            "children": [box("Model", (0, 0, 0), size, color)] + list(children)}


def cone(parent, anchor, axis, swing, twist):
    return {"type": "ConeJoint", "fields": {"connectedBody": f"#{parent}", "anchor": list(anchor),
                                             "axis": list(axis), "swingLimit": swing,
                                             "twistLimit": twist}}


def hinge(parent, anchor, axis, lower, upper):
    return {"type": "HingeJoint", "fields": {"connectedBody": f"#{parent}",
                                              "anchor": list(anchor), "axis": list(axis),
                                              "lowerLimit": lower, "upperLimit": upper}}


ARM_LENGTH = 0.77     # shoulder to handlebar [m]
ARM_PITCH = 42        # the arms reach down and forward to the bars [degrees]


def arm(side):
    name = "ArmLeft" if side < 0 else "ArmRight"
    return body_part(name, (side * 0.28, -0.08, 0.335), (0.11, 0.11, ARM_LENGTH),
                     [0.15, 0.2, 0.45, 1], 4, rotation=(ARM_PITCH, 0, 0),
                     joint=cone("torso", (0, 0, -ARM_LENGTH / 2), (0, 0, 1), 70, 30))


def leg(side):
    """A thigh reaching forward from the hip, with the shin hanging from the knee to the
    footrest; the knee bends about the x axis."""
    suffix = "Left" if side < 0 else "Right"
    shin = body_part("Shin" + suffix, (0, -0.32, 0.18), (0.13, 0.5, 0.13), DARK, 4,
                     joint=hinge("thigh" + suffix.lower(), (0, 0.27, 0), (1, 0, 0), -20, 80))
    return body_part("Thigh" + suffix, (side * 0.24, -0.02, 0.27), (0.15, 0.15, 0.46), DARK, 8,
                     joint=cone("rider", (0, 0, -0.23), (0, 0, 1), 60, 20), children=[shin])


def rider():
    """The rider sitting on the bike, a ragdoll of nine bodies: the pelvis (the rider's root,
    the body the throw pushes, and its voice) with the torso, head and arms above it and the
    legs below, each joined to the part it hangs from."""
    jacket = [0.15, 0.2, 0.45, 1]
    head = body_part("Head", (0, 0.40, 0.02), (0.24, 0.24, 0.24), [0.9, 0.8, 0.1, 1], 5,
                     joint=cone("torso", (0, -0.15, 0), (0, 1, 0), 40, 40))
    torso = body_part("Torso", (0, 0.34, 0.05), (0.4, 0.5, 0.26), jacket, 25,
                      joint=cone("rider", (0, -0.25, 0), (0, 1, 0), 30, 20),
                      children=[head, arm(-1), arm(1)])
    pelvis = body_part("Rider", (0, 1.12, -0.25), (0.34, 0.18, 0.24), DARK, 12,
                       children=[torso, leg(-1), leg(1)])
    pelvis["components"].append(
        {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.8}})
    return pelvis


RIDER_TEMPLATE = "Traffic_MotorbikeRider"  # a new rider for a bike back from the pool


def motorbike():
    """A bike on its own two wheels: a dynamic body its BikeControl holds up and steers."""
    frame = {"name": "Frame", "position": [0, -RIDE_HEIGHT, 0],
             "children": [mesh("Model", "motorbike", [0.85, 0.1, 0.1, 1]), rider()]}
    # The bike's collider ends below the seat, so that the rider's parts clear it when thrown.
    bike = traffic_vehicle("Traffic_Motorbike", [], (0.3, 1.0, 2.0), {"cruiseSpeed": 10},
                           extra_components=[
                               {"type": "BikeControl", "fields": {
                                   "rideHeight": RIDE_HEIGHT,
                                   "crashed": {"target": ".", "component": "BikeComponents",
                                               "op": "ThrowOff"}}},
                               {"type": "BikeComponents", "fields": {
                                   "driver": "#rider", "forcePoint": "#rider",
                                   "deathSoundClips": ["rider_cry_a", "rider_cry_b"],
                                   "riderTemplate": RIDER_TEMPLATE}}],
                           extra_children=[frame])
    bike["components"][0]["fields"] = {"mass": 180, "drag": 0.05, "angularDrag": 1}
    bike["children"] = [child for child in bike["children"] if child["name"] != "Body"]
    return bike


def vehicle_templates():
    cars = [car("Traffic_CarRed", [0.8, 0.16, 0.14, 1], 10),
            car("Traffic_CarBlue", [0.2, 0.4, 0.8, 1], 9),
            car("Traffic_CarSilver", [0.75, 0.76, 0.8, 1], 11),
            car("Traffic_CarYellow", [0.95, 0.8, 0.2, 1], 9)]
    # The spawner takes the first free vehicle of its pool, in this order: the bike comes third,
    # so that it is on the road whenever the town is busy.
    return cars[:2] + [motorbike()] + cars[2:] + [van(), lorry(), tractor()]


# ---------------------------------------------------------------------------------------------
# Pedestrians: a body of boxes whose legs and arms swing with the walking speed.

def swinging(name, center, size, color, phase):
    part = box(name, center, size, color)
    swing = [30 * phase, 0, 0]
    part["components"].append({"type": "Animator", "fields": {
        "motion": "Rotation", "offValue": [-v for v in swing], "onValue": swing,
        "duration": 0.45, "pulse": True, "speedParameter": "InputMagnitude"}})
    return part


def pedestrian(name, shirt, trousers, height):
    s = height / 1.75
    hips = 0.9 * s

    def hinge(part_name, x, y, size, color, phase):
        return {"name": part_name, "position": [x, y, 0], "children": [
            swinging(f"{part_name}Limb", (0, -size[1] / 2, 0), size, color, phase)]}

    body = [box("Torso", (0, hips + 0.3 * s, 0), (0.42 * s, 0.6 * s, 0.24 * s), shirt),
            box("Head", (0, hips + 0.75 * s, 0), (0.24 * s, 0.26 * s, 0.24 * s), SKIN),
            hinge("LegLeft", -0.11 * s, hips, (0.16 * s, hips, 0.16 * s), trousers, 1),
            hinge("LegRight", 0.11 * s, hips, (0.16 * s, hips, 0.16 * s), trousers, -1),
            hinge("ArmLeft", -0.27 * s, hips + 0.58 * s, (0.11 * s, 0.6 * s, 0.11 * s), shirt, -1),
            hinge("ArmRight", 0.27 * s, hips + 0.58 * s, (0.11 * s, 0.6 * s, 0.11 * s), shirt, 1)]
    return {"name": name, "layer": "Pedestrian",
            "components": [{"type": "Pedestrian", "fields": {"area": "Sidewalk"}},
                           {"type": "DestroyGameObject", "fields": {"human": True,
                                                                    "myRoot": "."}}],
            "children": body}


def pedestrian_templates():
    return [pedestrian("Pedestrian_Farmer", [0.3, 0.5, 0.25, 1], [0.25, 0.3, 0.5, 1], 1.8),
            pedestrian("Pedestrian_Shopper", [0.85, 0.3, 0.4, 1], [0.2, 0.2, 0.25, 1], 1.65),
            pedestrian("Pedestrian_Postman", [0.9, 0.75, 0.2, 1], [0.2, 0.25, 0.45, 1], 1.75),
            pedestrian("Pedestrian_Child", [0.3, 0.7, 0.85, 1], [0.45, 0.3, 0.2, 1], 1.2)]


# ---------------------------------------------------------------------------------------------
# The road graph, junctions and sidewalks of a world, from its roads:
# {name: ([(x, z), ...], width)}.

def sample(points):
    """Points along the polyline, every corner kept, straight runs cut to NODE_SPACING."""
    out = [points[0]]
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        pieces = max(1, round(math.hypot(x1 - x0, z1 - z0) / NODE_SPACING))
        out += [(x0 + (x1 - x0) * i / pieces, z0 + (z1 - z0) * i / pieces)
                for i in range(1, pieces + 1)]
    return [(round(x, 2), round(z, 2)) for x, z in out]


def node_id(prefix, road, i):
    return f"{prefix}node_{road}_{i}"


def with_crossings(points, crossings):
    """The polyline with every crossing that lies on one of its pieces put in as a corner, so
    that the road has a point of its own there."""
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        on_piece = [c for c in crossings if _near(c, a, b, 1.0) and c not in (a, b)]
        on_piece.sort(key=lambda c: math.hypot(c[0] - a[0], c[1] - a[1]))
        out += on_piece + [b]
    return out


def road_graph(name, points, width, prefix="", crossings=(), branches=None):
    """`branches` maps each crossing to the ids of every road's point there: a point at a
    crossing lists the other roads' points as where traffic may turn off."""
    two_way = width >= TWO_WAY_MIN_WIDTH
    spots = sample(with_crossings(points, crossings))
    ids = [node_id(prefix, name, i) for i in range(len(spots))]
    last = len(spots) - 1
    nodes = []
    for i, (x, z) in enumerate(spots):
        previous = ids[i - 1] if i > 0 else ids[1]
        following = ids[i + 1] if i < last else ids[last - 1]
        fields = {"previousNode": f"#{previous}", "nextNode": f"#{following}",
                  "widthDistance": width / 4, "mode": "TwoWay" if two_way else "OneWay"}
        turns = [other for other in (branches or {}).get((x, z), []) if other != ids[i]]
        if turns:
            fields["branches"] = [f"#{other}" for other in turns]
        nodes.append({"name": f"{name}Node{i}", "id": ids[i], "layer": "RoadNode",
                      "position": [x, NODE_HEIGHT, z],
                      "components": [
                          {"type": "SphereCollider", "fields": {"isTrigger": True,
                                                                "radius": 0.5}},
                          {"type": "Node", "fields": fields}]})
    return {"name": f"{name}Graph", "children": nodes}


def _near(p, a, b, margin):
    (px, pz), (ax, az), (bx, bz) = p, a, b
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - ax - t * dx, pz - az - t * dz) < margin


def crossing_spots(roads):
    """Where a corner of one road lies on another road."""
    spots = []
    for name, (points, _) in roads.items():
        for p in points:
            for other, (others, _) in roads.items():
                if other != name and any(_near(p, a, b, 1.0) for a, b in zip(others, others[1:])):
                    if all(math.hypot(p[0] - q[0], p[1] - q[1]) > JUNCTION_RADIUS for q in spots):
                        spots.append(p)
    return spots


def crossing_branches(roads, crossings, prefix):
    """For each crossing, the ids of the points every road has there."""
    branches = {}
    for name, (points, _) in roads.items():
        for i, spot in enumerate(sample(with_crossings(points, crossings))):
            if spot in crossings:
                branches.setdefault(spot, []).append(node_id(prefix, name, i))
    return branches


def junctions(spots):
    return [{"name": f"Junction{i}", "position": [x, 0, z],
             "components": [{"type": "WaysControl", "fields": {"radius": JUNCTION_RADIUS}}]}
            for i, (x, z) in enumerate(spots)]


def in_town(x, z, town):
    return any(x0 <= x <= x1 and z0 <= z <= z1 for (x0, z0), (x1, z1) in town)


def sidewalks(roads, town, crossings):
    """A walkable strip along both sides of each road piece inside the town's boxes, painted
    "Sidewalk" on the navigation mesh; the strips stop short of every crossing, so walkers keep
    off the roads there."""
    strips = []
    for name, (points, width) in roads.items():
        pieces = with_crossings(points, crossings)
        for i, ((x0, z0), (x1, z1)) in enumerate(zip(pieces, pieces[1:])):
            mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
            length = math.hypot(x1 - x0, z1 - z0)
            if not in_town(mx, mz, town) or length <= width:
                continue
            heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
            for side in (-1, 1):
                offset = side * (width / 2 + VERGE + SIDEWALK_WIDTH / 2)
                cx = mx + offset * math.cos(math.radians(heading))
                cz = mz - offset * math.sin(math.radians(heading))
                look = placed(mesh("Paving", "box", SIDEWALK_COLOUR, castShadows=False),
                              (0, 0.03, 0), scale=(SIDEWALK_WIDTH, 0.04, round(length - width, 2)))
                strip = placed({"name": f"{name}Sidewalk{i}{'LR'[side > 0]}", "children": [look],
                                "components": [{"type": "NavAreaVolume", "fields": {
                                    "size": [SIDEWALK_WIDTH, 1, round(length - width, 2)],
                                    "area": "Sidewalk"}}]},
                               (round(cx, 2), 0, round(cz, 2)), (0, round(heading, 2), 0))
                strips.append(strip)
    return strips


def traffic(roads, town, keep_clear, prefix=""):
    """The "Traffic" object of a world: manager, spawner, road graphs, junctions, sidewalks.
    `keep_clear` are ids of places traffic stays away from while they are switched on. A world
    without a town (`town` None) has no sidewalks and so no pedestrians; `town` lists the boxes
    whose roads have sidewalks. `prefix` keeps the
    ids of one world's traffic apart from another's in the same scene."""
    humans = [t["name"] for t in pedestrian_templates()] if town else []
    spawner_id = f"{prefix}traffic_spawner"
    manager = {"type": "AIContoller", "fields": {
        "maxVehicles": 8, "maxHumans": 8 if town else 0,
        "vehicles": [t["name"] for t in vehicle_templates()], "humans": humans,
        "followers": [f"#{spawner_id}"],
        "keepClear": [f"#{i}" for i in keep_clear]}}
    spawner = {"name": "Spawner", "id": spawner_id, "components": [
        {"type": "CreateAI", "fields": {"nodeMask": 1 << ROAD_NODE_LAYER,
                                        "humanInstantiateRaduis": 60}}]}
    crossings = crossing_spots(roads)
    branches = crossing_branches(roads, crossings, prefix)
    graphs = [road_graph(name, points, width, prefix, crossings, branches)
              for name, (points, width) in roads.items()]
    return {"name": "Traffic", "components": [manager],
            "children": [spawner, {"name": "RoadGraph", "children": graphs},
                         {"name": "Junctions", "children": junctions(crossings)},
                         {"name": "Sidewalks",
                          "children": sidewalks(roads, town, crossings) if town else []}]}


def keep_clear_places(levels):
    """Gives every parking volume and loading bay of the levels an id and returns the ids."""
    found = []

    def visit(obj):
        name = obj.get("name", "")
        if name.startswith("Parking") or name == "LoadingBay":
            obj.setdefault("id", f"keepclear{len(found)}")
            found.append(obj["id"])
        for child in obj.get("children", []):
            visit(child)

    for level in levels:
        visit(level)
    return found


def write_templates():
    for template in vehicle_templates() + pedestrian_templates():
        path = CONTENT / "templates" / f"{template['name']}.json"
        path.write_text(json.dumps(template, indent=1) + "\n")
    path = CONTENT / "templates" / f"{RIDER_TEMPLATE}.json"
    path.write_text(json.dumps(rider(), indent=1) + "\n")


def demo_scene():
    """DemoTraffic: a straight two-way road past a fixed camera with the motorbike and a car
    on it and pedestrians on its sidewalks; a scenario crashes the bike to throw its rider."""
    road = {"DemoRoad": ([(0, -40), (0, 40)], 8)}
    ground = {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
              "components": [{"type": "BoxCollider", "fields": {"size": [240, 1, 240]}},
                             {"type": "NavMeshSource", "fields": {"size": [240, 1, 240]}}],
              "children": [placed(mesh("Grass", "plane", [0.48, 0.76, 0.36, 1],
                                       castShadows=False), (0, 0.5, 0), scale=(24, 1, 24))]}
    asphalt = placed(mesh("Road", "road", [0.32, 0.33, 0.36, 1], path=[[0, 0, -45], [0, 0, 45]],
                          width=8, castShadows=False), (0, 0.02, 0))
    scene = traffic(road, [((-20, -100), (20, 100))], [])
    manager = scene["components"][0]["fields"]
    manager.update(vehicles=["Traffic_Motorbike", "Traffic_CarRed"], maxVehicles=2, followers=[],
                   player="DemoCamera")
    scene["children"][0]["position"] = [0, 0, 0]
    scene["children"][0]["components"][0]["fields"].update(vehicleInstantiateRaduis=15,
                                                           humanInstantiateRaduis=25)
    eye = {"name": "DemoCamera", "tag": "MainCamera", "position": [10, 7, -42],
           "rotation": [12, -12, 0],
           "components": [{"type": "Camera", "fields": {"fieldOfView": 60,
                                                         "backgroundColor": SKY}}]}
    sun = {"name": "Sun", "rotation": [50, -30, 0],
           "components": [{"type": "Light", "fields": {"ambientColor": [0.45, 0.5, 0.6, 1]}}]}
    return {"objects": [sun, ground, asphalt, scene, eye]}


SKY = [0.55, 0.8, 0.97, 1]


if __name__ == "__main__":
    write_templates()
    (CONTENT / "scenes" / "DemoTraffic.json").write_text(json.dumps(demo_scene(), indent=1) + "\n")
    print("wrote the traffic vehicle and pedestrian templates and DemoTraffic")
