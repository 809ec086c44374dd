"""The gameplay environment (content/templates/GameWorld.json) and its named places.

About 600 m across: a farm in the west with its barn, pens and kennel, a road east to a town with
a zoo and a market, a southern loop past the helipad, a lake and a cliff edge that fail the level,
and trees and buildings that block. Levels refer to the places by name (PLACES)."""
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from make_demo_scenes import mesh, placed  # noqa: E402

HALF_SIZE = 300  # the playable square runs from -300 to 300 m on X and Z
CLIFF_Z = -250   # the ground ends here; south of it the land drops away

GRASS = [0.48, 0.76, 0.36, 1]
PASTURE = [0.56, 0.82, 0.38, 1]
ASPHALT = [0.32, 0.33, 0.36, 1]
WOOD = [0.62, 0.45, 0.28, 1]
ROCK = [0.5, 0.45, 0.42, 1]
WATER = [0.2, 0.5, 0.85, 0.85]

# Road centre lines (y = 0) and widths, in metres.
ROADS = {
    "MainRoad": ([(-260, 0), (-150, 0), (-40, 30), (60, 30), (260, 30)], 10),
    "FarmLane": ([(-150, 75), (-150, 0), (-150, -75)], 7),
    "SouthRoad": ([(-40, 30), (-20, -60), (40, -130), (150, -140)], 9),
    "TownAvenue": ([(150, -140), (150, 30), (150, 165)], 10),
    "NorthRoad": ([(60, 30), (60, 140), (150, 165), (250, 165)], 8),
    # A lane down to the harbour, ending beside its parking place.
    "HarbourLane": ([(60, 120), (22, 120)], 8),
}

# Named poses the levels use: (x, y, z) and heading in degrees (0 faces +Z, 90 faces +X).
# Vehicle poses stand at the chassis' ride height; animal and cage spots on the ground.
RIDE_HEIGHT = 0.5  # the player vehicles' roots rest at their wheel centres
PLACES = {
    # Where a vehicle starts or parks.
    "FarmYard": ((-150, RIDE_HEIGHT, -20), 0),
    "FarmGate": ((-150, RIDE_HEIGHT, 40), 180),
    "FarmPenGate": ((-158, RIDE_HEIGHT, 30), 180),
    "ZooGate": ((200, RIDE_HEIGHT, 42), 90),
    "MarketSquare": ((162, RIDE_HEIGHT, 100), 0),
    "SouthFarm": ((60, RIDE_HEIGHT, -140), 90),
    "TownHall": ((138, RIDE_HEIGHT, -40), 180),
    "Harbour": ((14, RIDE_HEIGHT, 125), 0),
    "NorthStop": ((72, RIDE_HEIGHT, 100), 0),
    "Chapel": ((230, RIDE_HEIGHT, 177), 90),
    "FuelStation": ((20, RIDE_HEIGHT, 42), 90),
    "Helipad": ((60, 0.5, -70), 0),
    # Where animals wait.
    "CowField": ((-172, 0.05, -30), 90),
    "SheepField": ((-172, 0.05, -8), 90),
    "KennelField": ((-128, 0.05, 60), 270),
    "MarketCowYard": ((180, 0.05, 88), 270),
    # Pen centres; each pen's gate faces the heading.
    "FarmCowPen": ((-180, 0, 25), 90),
    "ZooCowPen": ((200, 0, 62), 180),
    "ZooSheepPenA": ((185, 0, 62), 180),
    "ZooSheepPenB": ((215, 0, 62), 180),
    "MarketPen": ((178, 0, 112), 270),
    "SouthPen": ((60, 0, -158), 0),
    "Kennel": ((-190, 0, 60), 90),
    # Helicopter cage pick-ups and drop points.
    "CagePointWest": ((-215, 0, -110), 0),
    "CagePointSouth": ((-70, 0, -175), 0),
    "DropZoo": ((230, 0, 95), 0),
    "DropMarket": ((200, 0, 130), 0),
}

PENS = ["FarmCowPen", "ZooCowPen", "ZooSheepPenA", "ZooSheepPenB", "MarketPen", "SouthPen"]
PEN_SIZE = 10  # square, metres


def local_offset(place, offset):
    """World position of `offset` (x right, y up, z forward) in the frame of `place`."""
    (x, y, z), heading = PLACES[place]
    yaw = math.radians(heading)
    ox, oy, oz = offset
    return (round(x + ox * math.cos(yaw) + oz * math.sin(yaw), 3), round(y + oy, 3),
            round(z - ox * math.sin(yaw) + oz * math.cos(yaw), 3))


def solid(name, mesh_name, color, position, size, rotation=(0, 0, 0), layer="Obstacle", scale=None,
          center=None):
    """A model or box that blocks: its MeshRenderer and a box collider of `size`."""
    obj = placed(mesh(name, mesh_name, color), position, rotation, scale)
    obj["layer"] = layer
    obj["components"].append({"type": "BoxCollider", "fields": {
        "size": list(size), "center": list(center or (0, size[1] / 2, 0))}})
    return obj


def box(name, color, position, size, rotation=(0, 0, 0), layer="Obstacle"):
    """A plain box scaled to `size` with a matching collider."""
    obj = placed(mesh(name, "box", color), position, rotation, size)
    obj["layer"] = layer
    obj["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    return obj


def fail_zone(name, position, size):
    return {"name": name, "tag": "Fail", "layer": "Water", "position": list(position),
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True,
                                                             "size": list(size)}}]}


def ground():
    depth = HALF_SIZE - CLIFF_Z
    centre_z = (HALF_SIZE + CLIFF_Z) / 2
    return {"name": "Ground", "layer": "Ground", "position": [0, -0.5, centre_z],
            "components": [
                {"type": "BoxCollider", "fields": {"size": [2 * HALF_SIZE, 1, depth]}},
                {"type": "NavMeshSource", "fields": {"size": [2 * HALF_SIZE, 1, depth],
                                                     "area": "Walkable"}}],
            "children": [placed(mesh("Grass", "plane", GRASS, castShadows=False), (0, 0.5, 0),
                                scale=(2 * HALF_SIZE / 10, 1, depth / 10))]}


def road_segments(name, points, width):
    """Collider and "Road" navigation strip of each straight piece; ends overlap at bends."""
    pieces = []
    for i, ((x0, z0), (x1, z1)) in enumerate(zip(points, points[1:])):
        length = math.hypot(x1 - x0, z1 - z0) + width
        heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
        size = [width, 0.2, round(length, 2)]
        pieces.append({"name": f"{name}Strip{i}", "layer": "Road",
                       "position": [(x0 + x1) / 2, 0, (z0 + z1) / 2],
                       "rotation": [0, round(heading, 2), 0],
                       "components": [
                           {"type": "BoxCollider",
                            "fields": {"size": size, "center": [0, -0.1, 0]}},
                           {"type": "NavMeshSource", "fields": {"size": size, "area": "Road"}}]})
    return pieces


def roads():
    objects = []
    for name, (points, width) in ROADS.items():
        line = [[x, 0, z] for x, z in points]
        # Flat on the ground: nothing lies under a road to be shadowed.
        objects.append(placed(mesh(name, "road", ASPHALT, path=line, width=width,
                                   castShadows=False), (0, 0.02, 0)))
        objects[-1]["layer"] = "Road"
        objects += road_segments(name, points, width)
    return objects


def fence(name, centre, heading, size=PEN_SIZE, gate=4):
    """A square wooden fence with a gate gap on the side the heading faces."""
    half = size / 2
    rails = [("Back", (0, -half), (size, 1.2, 0.2)), ("Left", (-half, 0), (0.2, 1.2, size)),
             ("Right", (half, 0), (0.2, 1.2, size))]
    side = (size - gate) / 2
    rails += [("GateLeft", (-(gate + side) / 2, half), (side, 1.2, 0.2)),
              ("GateRight", ((gate + side) / 2, half), (side, 1.2, 0.2))]
    children = [box(rail, WOOD, (x, 0.6, z), extent) for rail, (x, z), extent in rails]
    return {"name": name, "position": list(centre), "rotation": [0, heading, 0],
            "children": children}


def farm():
    pasture = {"name": "Pasture", "position": [-200, -0.5, -20],
               "components": [{"type": "NavMeshSource", "fields": {"size": [80, 1, 120],
                                                                   "area": "Grass"}}],
               "children": [placed(mesh("Meadow", "plane", PASTURE, castShadows=False),
                                   (0, 0.51, 0), scale=(8, 1, 12))]}
    return [
        pasture,
        solid("Barn", "house", [0.78, 0.2, 0.16, 1], (-215, 0, 40), (6, 5.5, 6),
              (0, 90, 0), scale=(2.2, 2, 2.6)),
        # Set back from the farm junction's corner, where a truck turning east cuts across.
        solid("Farmhouse", "house", [0.95, 0.9, 0.75, 1], (-118, 0, 36), (6, 5.5, 6),
              (0, 270, 0), scale=(1.5, 1.5, 1.5)),
        solid("Silo", "cylinder", [0.8, 0.82, 0.85, 1], (-228, 7, 60), (1, 2, 1),
              scale=(5, 7, 5), center=(0, 0, 0)),
        solid("KennelHut", "house", [0.55, 0.4, 0.3, 1], (-199, 0, 60), (6, 5.5, 6),
              (0, 90, 0), scale=(0.45, 0.45, 0.45)),
        solid("Haystack", "cylinder", [0.93, 0.8, 0.35, 1], (-165, 1.25, 45), (1, 2, 1),
              (0, 0, 90), scale=(2.5, 1.6, 2.5), center=(0, 0, 0)),
    ] + [fence(f"Fence{name}", PLACES[name][0], PLACES[name][1]) for name in PENS]


# Town houses: (x, z, heading); doors face the street they stand on.
TOWN_HOUSES = [(x, 52, 180) for x in (100, 120, 240, 260)] + \
              [(x, 10, 0) for x in (90, 110, 130, 175, 195, 215, 235)] + \
              [(132, z, 90) for z in (-10, -70, -100, 125)] + \
              [(170, z, 270) for z in (-20, -50, -80, -110, 140)] + \
              [(x, 185, 180) for x in (100, 125, 200)]
TOWN_COLOURS = [[0.9, 0.8, 0.5, 1], [0.55, 0.65, 0.85, 1], [0.95, 0.6, 0.45, 1],
                [0.7, 0.85, 0.6, 1], [0.95, 0.95, 0.9, 1]]


def town():
    houses = [solid(f"House{i}", "house", TOWN_COLOURS[i % len(TOWN_COLOURS)], (x, 0, z),
                    (6, 5.5, 6), (0, heading, 0), scale=(1.3, 1.3, 1.3))
              for i, (x, z, heading) in enumerate(TOWN_HOUSES)]
    market = [box(f"Stall{i}", color, (178 + dx, 1, 80), (3, 2, 2))
              for i, (dx, color) in enumerate([(-6, [0.9, 0.3, 0.3, 1]), (6, [0.3, 0.5, 0.9, 1])])]
    return houses + market


def helipad():
    (x, _, z), _ = PLACES["Helipad"]
    return [box("HelipadDeck", [0.4, 0.42, 0.45, 1], (x, 0.25, z), (16, 0.5, 16)),
            placed(mesh("HelipadMark", "box", [0.98, 0.85, 0.2, 1]), (x, 0.52, z),
                   scale=(6, 0.02, 1.2)),
            placed(mesh("HelipadMarkLeft", "box", [0.98, 0.85, 0.2, 1]), (x - 3, 0.52, z),
                   scale=(1.2, 0.02, 6)),
            placed(mesh("HelipadMarkRight", "box", [0.98, 0.85, 0.2, 1]), (x + 3, 0.52, z),
                   scale=(1.2, 0.02, 6))]


def lake():
    centre, size = (-40, 150), (90, 60)
    return [placed(mesh("Lake", "box", WATER), (centre[0], 0.03, centre[1]),
                   scale=(size[0], 0.04, size[1])),
            fail_zone("LakeWater", (centre[0], 0, centre[1]), (size[0] - 4, 3, size[1] - 4))]


def cliff():
    """The land drops 30 m south of CLIFF_Z; falling over the edge fails the level."""
    shelf_depth = 50
    return [box("CliffShelf", ROCK, (0, -30.5, CLIFF_Z - shelf_depth / 2),
                (2 * HALF_SIZE, 1, shelf_depth), layer="Ground"),
            box("CliffFace", ROCK, (0, -15, CLIFF_Z - 0.5), (2 * HALF_SIZE, 30, 1),
                layer="Ground"),
            fail_zone("CliffDrop", (0, -12, CLIFF_Z - 8), (2 * HALF_SIZE, 20, 14))]


HEDGE = [0.2, 0.42, 0.18, 1]


def boundary():
    """A tall hedge closes the three sides without the cliff, and fields run on beyond it, so
    the edge of the world reads as a field boundary, not as the end of the ground."""
    height, thickness = 4, 3
    hedges = [("HedgeNorth", (0, height / 2, HALF_SIZE), (2 * HALF_SIZE + thickness, height, thickness)),
              ("HedgeWest", (-HALF_SIZE, height / 2, 25), (thickness, height, HALF_SIZE - CLIFF_Z)),
              ("HedgeEast", (HALF_SIZE, height / 2, 25), (thickness, height, HALF_SIZE - CLIFF_Z))]
    beyond = placed(mesh("Fields", "plane", PASTURE, castShadows=False), (0, -0.03, 100),
                    scale=(120, 1, 80))
    beyond["layer"] = "Ground"
    return [box(name, HEDGE, position, size) for name, position, size in hedges] + [beyond]


def _near_segment(px, pz, a, b, margin):
    (ax, az), (bx, bz) = a, b
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - ax - t * dx, pz - az - t * dz) < margin


def _clear_spot(x, z):
    for points, width in ROADS.values():
        if any(_near_segment(x, z, a, b, width / 2 + 6) for a, b in zip(points, points[1:])):
            return False
    if any(math.hypot(x - p[0][0], z - p[0][2]) < 18 for p in PLACES.values()):
        return False
    if any(math.hypot(x - hx, z - hz) < 10 for hx, hz, _ in TOWN_HOUSES):
        return False
    in_lake = abs(x + 40) < 50 and abs(z - 150) < 35
    in_farmyard = -240 < x < -100 and -80 < z < 80
    return not in_lake and not in_farmyard and z > CLIFF_Z + 10


def trees(count=60, seed=11):
    """Trees scattered over the open land, clear of roads, places, houses and the lake."""
    rng = random.Random(seed)
    spots = []
    while len(spots) < count:
        x, z = rng.uniform(-285, 285), rng.uniform(CLIFF_Z + 10, 285)
        if _clear_spot(x, z):
            spots.append((round(x, 1), round(z, 1), rng.randrange(360), rng.uniform(0.9, 1.6)))
    shades = [[0.2, 0.55, 0.25, 1], [0.28, 0.62, 0.22, 1], [0.16, 0.48, 0.3, 1]]
    return [solid(f"Tree{i}", "tree", shades[i % 3], (x, 0, z), (0.5, 4, 0.5), (0, r, 0),
                  scale=(s, s, s))
            for i, (x, z, r, s) in enumerate(spots)]


def game_world():
    parts = [ground()] + roads() + farm() + town() + helipad() + lake() + cliff() + \
        boundary() + trees()
    return {"name": "GameWorld", "children": parts}
