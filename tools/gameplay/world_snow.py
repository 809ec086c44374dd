"""The snow world (content/templates/SnowWorld.json) and its named places.

About 600 m across under snow: a farm in the south-west with its barn and pens, a frozen lake in
the middle whose open water fails the level, a village on its northern shore, a lakeside road
to the east and a mountain pass that climbs the north-east in hairpin bends to a ski lodge.
Snow-laden pines stand everywhere the roads leave room, and snow falls round the camera."""
import math
import random

from world import RIDE_HEIGHT, fail_zone
from world_kit import (air, away_from_places, box, boulder, ground, mesh, off_road, pens, placed,
                       road_pad, roads, scatter, solid, sun, trees, walls)

NAME = "SnowWorld"
HALF_SIZE = 300

SNOW = [0.93, 0.95, 0.98, 1]
PACKED_SNOW = [0.55, 0.57, 0.62, 1]
ICE = [0.72, 0.86, 0.95, 1]
OPEN_WATER = [0.1, 0.25, 0.45, 0.9]
ROCK = [0.45, 0.45, 0.5, 1]
TIMBER = [0.45, 0.3, 0.2, 1]

ROADS = {
    "FarmRoad": ([(-250, -120), (-160, -120), (40, -120)], 10),
    "ShoreRoad": ([(40, -120), (110, -50), (110, 70)], 10),
    "VillageRoad": ([(110, 70), (-20, 110), (-160, 110)], 10),
    "FarmLane": ([(-160, -120), (-160, 110)], 8),
    # Up the mountain in hairpins to the lodge.
    "PassRoad": ([(110, 70), (170, 80), (250, 95), (170, 125), (250, 155), (170, 185),
                  (250, 215), (250, 262)], 10),
}
HAIRPINS = [(250, 95), (170, 125), (250, 155), (170, 185), (250, 215)]

# Named poses: (x, y, z) and heading in degrees (0 faces +Z, 90 faces +X).
PLACES = {
    # Where a vehicle starts or parks.
    "SnowFarmYard": ((-160, RIDE_HEIGHT, -80), 0),
    "SnowFarmGate": ((-160, RIDE_HEIGHT, 60), 180),
    "FarmBarnGate": ((-148, RIDE_HEIGHT, -28), 180),
    "StableYard": ((-20, RIDE_HEIGHT, -108), 90),
    "LakeJetty": ((97, RIDE_HEIGHT, -8), 180),
    "VillageGate": ((-40, RIDE_HEIGHT, 122), 90),
    "InnYard": ((60, RIDE_HEIGHT, 102), 287),
    "ChapelLane": ((-128, RIDE_HEIGHT, 122), 90),
    "PassBend": ((122, RIDE_HEIGHT, 60), 0),
    "LodgeGate": ((238, RIDE_HEIGHT, 258), 0),
    "SnowHelipad": ((60, 0.5, -160), 0),
    "HelipadYard": ((60, RIDE_HEIGHT, -132), 90),
    # Where animals wait.
    "ReindeerField": ((-182, 0.05, -92), 90),
    "GoatField": ((-182, 0.05, -70), 90),
    "HorseMeadow": ((-138, 0.05, -66), 270),
    "StableField": ((-2, 0.05, -92), 270),
    "VillageGreen": ((-40, 0.05, 95), 0),
    "JettyShore": ((80, 0.05, 10), 0),
    "PineWood": ((-215, 0.05, 20), 90),
    "LodgeSlope": ((262, 0.05, 240), 270),
    "IceShore": ((50, 0.05, 25), 270),
    "InnMeadow": ((40, 0.05, 120), 90),
    "ChapelField": ((-150, 0.05, 140), 90),
    # Pen centres; each pen's gate faces the heading.
    "FarmBarnPen": ((-172, 0, -28), 90),
    "StablePen": ((-20, 0, -88), 180),
    "VillagePenA": ((-55, 0, 142), 180),
    "VillagePenB": ((-25, 0, 142), 180),
    "InnPen": ((60, 0, 122), 180),
    "ChapelPen": ((-128, 0, 142), 180),
    "JettyPen": ((80, 0, -20), 90),
    "LodgePen": ((222, 0, 262), 90),
    "WoodPen": ((-230, 0, 75), 90),
    "WestShorePen": ((-140, 0, 10), 90),
    # Helicopter cage pick-ups and drop points.
    "CageIsland": ((-45, 0, -25), 0),
    "CageFarm": ((-225, 0, -150), 0),
    "CagePass": ((205, 0, 240), 0),
    "CageChapel": ((-120, 0, 170), 0),
    "DropVillage": ((20, 0, 165), 0),
    "DropLodge": ((275, 0, 235), 0),
    "DropStable": ((-50, 0, -160), 0),
    "DropBarn": ((-205, 0, -5), 0),
    # Gates across the roads.
    "SnowGateFarmRoad": ((-60, 0, -120), 90),
    "SnowGateShore": ((110, 0, 20), 0),
    "SnowGatePass": ((210, 0, 140), 69),
}

PENS = ["FarmBarnPen", "StablePen", "VillagePenA", "VillagePenB", "InnPen", "ChapelPen",
        "JettyPen", "LodgePen", "WoodPen", "WestShorePen"]

LAKE = ((-40, 0), (160, 120))                               # centre, size of the ice sheet
HOLES = [((-75, 25), (34, 22)), ((0, -30), (24, 18)), ((-10, 40), (16, 14))]  # open water


def frozen_lake():
    """Ice that carries anything; the open holes in it fail the level and are kept off routes."""
    (cx, cz), (sx, sz) = LAKE
    parts = [placed(mesh("Ice", "box", ICE, castShadows=False), (cx, 0.02, cz),
                    scale=(sx, 0.04, sz))]
    for i, ((x, z), (w, d)) in enumerate(HOLES):
        parts.append(placed(mesh(f"OpenWater{i}", "box", OPEN_WATER, castShadows=False),
                            (x, 0.04, z), scale=(w, 0.04, d)))
        parts.append(fail_zone(f"OpenWaterZone{i}", (x, 0, z), (w - 3, 3, d - 3)))
        parts.append({"name": f"OpenWaterNav{i}", "position": [x, 0, z], "components": [
            {"type": "NavAreaVolume", "fields": {"size": [w + 4, 4, d + 4],
                                                 "area": "Not Walkable"}}]})
    return parts


def farm():
    return [
        solid("Barn", "house", [0.6, 0.18, 0.14, 1], (-200, 0, -45), (6, 5.5, 6), (0, 90, 0),
              scale=(2.2, 2, 2.6)),
        solid("Farmhouse", "house", [0.85, 0.8, 0.7, 1], (-125, 0, -95), (6, 5.5, 6),
              (0, 270, 0), scale=(1.5, 1.5, 1.5)),
        solid("Stable", "house", [0.5, 0.35, 0.25, 1], (-40, 0, -80), (6, 5.5, 6), (0, 180, 0),
              scale=(1.6, 1.3, 1.6)),
        box("WoodPile", TIMBER, (-190, 0.75, -110), (6, 1.5, 2)),
    ]


VILLAGE_HOUSES = [(x, 92, 0) for x in (-110, -90, 0, 20, 95)] + \
                 [(x, 130, 180) for x in (-90, 5, 25, 90)] + \
                 [(x, 175, 180) for x in (-60, -30, 0, 60)]
VILLAGE_COLOURS = [[0.7, 0.25, 0.2, 1], [0.35, 0.45, 0.6, 1], [0.85, 0.75, 0.5, 1],
                   [0.4, 0.55, 0.35, 1]]


def village():
    houses = [solid(f"Cottage{i}", "house", VILLAGE_COLOURS[i % len(VILLAGE_COLOURS)],
                    (x, 0, z), (6, 5.5, 6), (0, heading, 0), scale=(1.3, 1.3, 1.3))
              for i, (x, z, heading) in enumerate(VILLAGE_HOUSES)]
    chapel = solid("Chapel", "house", [0.9, 0.9, 0.92, 1], (-150, 0, 160), (6, 5.5, 6),
                   (0, 180, 0), scale=(1.4, 2.2, 1.8))
    lodge = solid("SkiLodge", "house", [0.5, 0.32, 0.22, 1], (265, 0, 285), (6, 5.5, 6),
                  (0, 180, 0), scale=(2.4, 1.8, 1.6))
    return houses + [chapel, lodge]


def z_on_leg(a, b, x):
    (ax, az), (bx, bz) = a, b
    return az + (bz - az) * (x - ax) / (bx - ax)


def mountain():
    """Rock and snow between the hairpin legs, so the way up is the road; wider pads at bends."""
    parts = [road_pad(f"HairpinPad{i}", centre, 20, PACKED_SNOW)
             for i, centre in enumerate(HAIRPINS)]
    points = ROADS["PassRoad"][0]
    for i in range(2, len(points) - 2):  # each bend that turns back on itself
        before, apex, after = points[i - 1], points[i], points[i + 1]
        x = apex[0] + math.copysign(70, before[0] - apex[0])
        z = (z_on_leg(before, apex, x) + z_on_leg(apex, after, x)) / 2
        parts.append(boulder(f"Crag{i}", ROCK, (x, 3, z), (30, 6, 6)))
        parts.append(placed(mesh(f"CragSnow{i}", "box", SNOW), (x, 6.2, z), scale=(28, 0.5, 5)))
    for i, (x, z, h) in enumerate([(290, 120, 25), (150, 235, 30), (290, 180, 20)]):
        parts.append(boulder(f"Peak{i}", ROCK, (x, h / 2, z), (30, h, 30), 45))
        parts.append(placed(mesh(f"PeakSnow{i}", "box", SNOW), (x, h + 0.5, z), (0, 45, 0),
                            (26, 1.2, 26)))
    return parts


def in_lake(x, z, margin=10):
    (cx, cz), (sx, sz) = LAKE
    return abs(x - cx) < sx / 2 + margin and abs(z - cz) < sz / 2 + margin


def clear_for_tree(x, z):
    in_farm = -235 < x < -110 and -130 < z < 0
    in_village = -160 < x < 110 and 80 < z < 190
    on_pass = x > 140 and z > 60
    return (off_road(x, z, ROADS) and away_from_places(x, z, PLACES) and not in_lake(x, z)
            and not in_farm and not in_village and not on_pass)


def pines():
    spots = scatter(70, 27, HALF_SIZE - 15, clear_for_tree)
    return trees(spots, [[0.85, 0.9, 0.88, 1], [0.7, 0.82, 0.75, 1], [0.55, 0.72, 0.62, 1]],
                 prefix="Pine")


FLAKES = 150


def snowfall():
    """Flakes falling round the camera wherever it is (the Snowfall component moves them)."""
    rng = random.Random(53)
    flakes = [placed(mesh(f"Flake{i}", "box", [1, 1, 1, 0.9], castShadows=False),
                     (round(rng.uniform(-30, 30), 2), round(rng.uniform(0, 18), 2),
                      round(rng.uniform(-30, 30), 2)), scale=(0.16, 0.16, 0.16))
              for i in range(FLAKES)]
    return {"name": "Snowfall", "components": [{"type": "Snowfall", "fields": {
        "radius": 30, "height": 18, "fallSpeed": 2.5}}], "children": flakes}


def snow_world():
    parts = [air((0.88, 0.92, 0.97, 1), 30, 260), sun((40, -50, 0), (0.62, 0.68, 0.8, 1), (0.95, 0.97, 1, 1), 0.5),
             ground("Ground", 2 * HALF_SIZE, SNOW)] + \
        roads(ROADS, PACKED_SNOW) + frozen_lake() + farm() + village() + mountain() + \
        pens(PLACES, PENS) + [helipad()] + pines() + walls(HALF_SIZE) + [snowfall()]
    return {"name": NAME, "children": parts}


def helipad():
    (x, _, z), _ = PLACES["SnowHelipad"]
    return box("HelipadDeck", [0.4, 0.42, 0.48, 1], (x, 0.25, z), (16, 0.5, 16))
