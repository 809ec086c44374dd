"""The desert world (content/templates/DesertWorld.json) and its named places.

About 600 m of sand: a caravan camp in the west, the caravan road east past a camel market to
an old fort, a track south to an oasis whose pool fails the level, a desert town in the
south-east, dunes and red rock between them, and in the north a road along the rim of a canyon
whose drop fails the level."""
from world import RIDE_HEIGHT, fail_zone
from world_kit import (air, away_from_places, box, boulder, mesh, off_road, pens, placed, road_pad,
                       roads, scatter, solid, sun, trees, walls)

NAME = "DesertWorld"
HALF_SIZE = 300
RIM_Z = 240  # the land ends here; north of it the canyon drops away

SAND = [0.9, 0.78, 0.55, 1]
DUNE = [0.93, 0.8, 0.52, 1]
TRACK = [0.62, 0.5, 0.38, 1]
RED_ROCK = [0.7, 0.38, 0.25, 1]
PALE_ROCK = [0.78, 0.6, 0.45, 1]
WATER = [0.15, 0.55, 0.65, 0.9]
PALM = [[0.25, 0.55, 0.2, 1], [0.35, 0.6, 0.22, 1]]

ROADS = {
    "CaravanRoad": ([(-250, -40), (-100, -40), (0, -10), (120, -10), (250, -10)], 10),
    "OasisTrack": ([(-100, -40), (-100, -170)], 8),
    "MarketRoad": ([(0, -10), (0, 120), (80, 170)], 9),
    "TownStreet": ([(120, -10), (120, -150), (230, -150)], 10),
    "RimRoad": ([(80, 170), (-200, 200)], 9),
}
BENDS = [(-100, -40), (0, -10), (120, -10), (0, 120), (80, 170), (120, -150)]

PLACES = {
    # Where a vehicle starts or parks.
    "DesertCamp": ((-215, RIDE_HEIGHT, -40), 90),
    "CampGate": ((-170, RIDE_HEIGHT, -52), 270),
    "OasisGate": ((-88, RIDE_HEIGHT, -150), 180),
    "MarketGate": ((-12, RIDE_HEIGHT, 80), 0),
    "TownSquare": ((132, RIDE_HEIGHT, -100), 180),
    "TownEnd": ((220, RIDE_HEIGHT, -138), 90),
    "RimLookout": ((-100, RIDE_HEIGHT, 201), 276),
    "FortGate": ((238, RIDE_HEIGHT, 2), 90),
    "DesertHelipad": ((40, 0.5, -80), 0),
    "HelipadYard": ((40, RIDE_HEIGHT, -22), 90),
    # Where animals wait.
    "CampCamels": ((-200, 0.05, -18), 180),
    "CampGoats": ((-228, 0.05, -20), 180),
    "CampHorses": ((-200, 0.05, -62), 0),
    "OasisGrove": ((-72, 0.05, -185), 0),
    "MarketCamels": ((-30, 0.05, 115), 180),
    "TownStables": ((150, 0.05, -125), 270),
    "FortYard": ((255, 0.05, 20), 270),
    "DuneValley": ((-160, 0.05, 60), 90),
    "RockArch": ((60, 0.05, 60), 270),
    "RimTrail": ((-40, 0.05, 215), 90),
    "TownWell": ((160, 0.05, -80), 270),
    "TownCorral": ((165, 0.05, -60), 270),
    # Pen centres; each pen's gate faces the heading.
    "CampPen": ((-170, 0, -72), 0),
    "OasisPen": ((-70, 0, -160), 270),
    "MarketPenA": ((-32, 0, 70), 90),
    "MarketPenB": ((-32, 0, 92), 90),
    "TownPen": ((152, 0, -100), 270),
    "WellPen": ((220, 0, -118), 180),
    "RimPen": ((-130, 0, 218), 180),
    "FortPen": ((238, 0, 22), 180),
    "DunePen": ((-60, 0, 40), 270),
    # Helicopter cage pick-ups and drop points.
    "CageOasis": ((-140, 0, -195), 0),
    "CageRim": ((40, 0, 215), 0),
    "CageFort": ((270, 0, 60), 0),
    "CageDunes": ((-220, 0, 120), 0),
    "DropMarket": ((-60, 0, 130), 0),
    "DropTown": ((180, 0, -200), 0),
    "DropCamp": ((-240, 0, -100), 0),
    "DropFort": ((200, 0, 60), 0),
    # Gates across the roads.
    "DesertGateCaravan": ((-50, 0, -25), 73),
    "DesertGateEast": ((180, 0, -10), 90),
    "DesertGateMarket": ((0, 0, 60), 0),
}

PENS = ["CampPen", "OasisPen", "MarketPenA", "MarketPenB", "TownPen", "WellPen", "RimPen",
        "FortPen", "DunePen"]
POOL = ((-110, -222), (44, 26))  # the oasis pool: centre, size


def ground():
    depth = RIM_Z + HALF_SIZE
    centre_z = (RIM_Z - HALF_SIZE) / 2
    return {"name": "Ground", "layer": "Ground", "position": [0, -0.5, centre_z],
            "components": [
                {"type": "BoxCollider", "fields": {"size": [2 * HALF_SIZE, 1, depth]}},
                {"type": "NavMeshSource", "fields": {"size": [2 * HALF_SIZE, 1, depth],
                                                     "area": "Walkable"}}],
            "children": [placed(mesh("Sand", "plane", SAND, castShadows=False), (0, 0.5, 0),
                                scale=(2 * HALF_SIZE / 10, 1, depth / 10))]}


def canyon():
    """The land drops 40 m north of RIM_Z; going over the edge fails the level."""
    floor_depth = HALF_SIZE - RIM_Z + 20
    return [box("CanyonFloor", RED_ROCK, (0, -40.5, RIM_Z + floor_depth / 2),
                (2 * HALF_SIZE, 1, floor_depth), layer="Ground"),
            box("CanyonWall", RED_ROCK, (0, -20, RIM_Z + 0.5), (2 * HALF_SIZE, 40, 1),
                layer="Ground"),
            box("CanyonFarSide", PALE_ROCK, (0, -20, HALF_SIZE + 10), (2 * HALF_SIZE, 40, 20),
                layer="Ground"),
            placed(mesh("CanyonFarRim", "plane", SAND, castShadows=False),
                   (0, 0.01, HALF_SIZE + 10), scale=(2 * HALF_SIZE / 10, 1, 2)),
            fail_zone("CanyonDrop", (0, -15, RIM_Z + 10), (2 * HALF_SIZE, 26, 16))]


def oasis():
    (x, z), (w, d) = POOL
    palms = [(x - 28, z + 6), (x - 20, z + 18), (x + 26, z + 10), (x + 10, z + 20),
             (x - 5, z + 22), (x + 30, z - 6), (x - 30, z - 8)]
    return [placed(mesh("Pool", "box", WATER, castShadows=False), (x, 0.03, z),
                   scale=(w, 0.04, d)),
            fail_zone("PoolWater", (x, 0, z), (w - 4, 3, d - 4)),
            {"name": "PoolNav", "position": [x, 0, z], "components": [
                {"type": "NavAreaVolume", "fields": {"size": [w + 4, 4, d + 4],
                                                     "area": "Not Walkable"}}]}] + \
        trees([(px, pz, 0, 1.5) for px, pz in palms], PALM, prefix="Palm")


def market():
    awnings = [[0.85, 0.2, 0.2, 1], [0.2, 0.45, 0.8, 1], [0.95, 0.75, 0.2, 1],
               [0.3, 0.65, 0.35, 1]]
    stalls = []
    for i, (x, z) in enumerate([(-55, 60), (-55, 78), (-55, 96), (-20, 130)]):
        stalls.append(box(f"Stall{i}", PALE_ROCK, (x, 1, z), (4, 2, 3)))
        stalls.append(placed(mesh(f"Awning{i}", "box", awnings[i % 4]), (x, 2.6, z),
                             scale=(4.6, 0.2, 3.6)))
    return stalls


TOWN_HOUSES = [(105, z, 90) for z in (-40, -70, -100, -130)] + \
              [(138, z, 270) for z in (-30, -60, -125)] + \
              [(x, -168, 0) for x in (150, 175, 200)] + [(x, -132, 180) for x in (180, 200)]


def town():
    colours = [[0.92, 0.85, 0.7, 1], [0.85, 0.7, 0.55, 1], [0.95, 0.92, 0.85, 1]]
    houses = [solid(f"House{i}", "house", colours[i % 3], (x, 0, z), (6, 5.5, 6),
                    (0, heading, 0), scale=(1.3, 1.1, 1.3))
              for i, (x, z, heading) in enumerate(TOWN_HOUSES)]
    fort = [box("FortWallNorth", PALE_ROCK, (262, 3, 40), (40, 6, 2)),
            box("FortWallEast", PALE_ROCK, (282, 3, 20), (2, 6, 40)),
            box("FortTower", RED_ROCK, (280, 6, 40), (6, 12, 6))]
    return houses + fort


def bend_pads():
    return [road_pad(f"BendPad{i}", centre, 14, TRACK) for i, centre in enumerate(BENDS)]


def in_oasis(x, z):
    (px, pz), (w, d) = POOL
    return abs(x - px) < w / 2 + 25 and abs(z - pz) < d / 2 + 25


def clear_land(x, z, margin=8):
    in_camp = -250 < x < -150 and -90 < z < 0
    in_market = -70 < x < 10 and 50 < z < 140
    in_town = 95 < x < 240 and -180 < z < -20
    in_fort = 220 < x < 290 and 0 < z < 50
    return (off_road(x, z, ROADS, margin) and away_from_places(x, z, PLACES, 25)
            and not in_oasis(x, z) and not in_camp and not in_market and not in_town
            and not in_fort and z < RIM_Z - 20)


def dunes():
    parts = []
    for i, (x, z, heading, s) in enumerate(scatter(26, 37, HALF_SIZE - 30, clear_land)):
        size = (18 * s, 5 * s, 11 * s)
        dune = placed(mesh(f"Dune{i}", "sphere", DUNE, castShadows=False), (x, 0, z),
                      (0, heading, 0), size)
        dune["layer"] = "Obstacle"
        dune["components"].append({"type": "BoxCollider", "fields": {
            "size": [0.7, 0.5, 0.7], "center": [0, 0.25, 0]}})
        parts.append(dune)
    return parts


def rocks():
    spots = scatter(18, 41, HALF_SIZE - 20, lambda x, z: clear_land(x, z, 12))
    return [boulder(f"Mesa{i}", RED_ROCK if i % 2 else PALE_ROCK, (x, 4 * s, z),
                    (10 * s, 8 * s, 7 * s), heading)
            for i, (x, z, heading, s) in enumerate(spots)]


def cacti():
    spots = scatter(30, 43, HALF_SIZE - 15, lambda x, z: clear_land(x, z, 5))
    return trees([(x, z, r, 0.6 * s) for x, z, r, s in spots], [[0.3, 0.5, 0.25, 1]],
                 prefix="Cactus")


def helipad():
    (x, _, z), _ = PLACES["DesertHelipad"]
    return box("HelipadDeck", [0.55, 0.5, 0.45, 1], (x, 0.25, z), (16, 0.5, 16))


def desert_world():
    parts = [air((0.93, 0.82, 0.62, 1), 40, 300), sun((55, 20, 0), (0.7, 0.62, 0.5, 1), (1, 0.93, 0.8, 1), 0.6), ground()] + \
        roads(ROADS, TRACK) + bend_pads() + canyon() + oasis() + market() + town() + \
        pens(PLACES, PENS) + [helipad()] + dunes() + rocks() + cacti() + walls(HALF_SIZE)
    return {"name": NAME, "children": parts}
