"""Places the base world's later levels use, beside those of world.py: more pens with their
fences, animal fields, cage points and road gates. They are added to the base world's
instance in the gameplay scene."""
from world import RIDE_HEIGHT, fence

PLACES = {
    "WestFarm": ((-235, RIDE_HEIGHT, 0), 90),
    "HarbourQuay": ((40, RIDE_HEIGHT, 112), 270),
    "HelipadGate": ((30, RIDE_HEIGHT, -90), 139),
    # Where animals wait.
    "WestPasture": ((-250, 0.05, -20), 0),
    "OrchardField": ((-100, 0.05, 60), 270),
    "SouthField": ((80, 0.05, -165), 270),
    "LakeMeadow": ((40, 0.05, 160), 270),
    "ChapelHill": ((255, 0.05, 200), 270),
    "TownGarden": ((115, 0.05, -60), 90),
    "HarbourDock": ((-5, 0.05, 108), 90),
    # Pen centres; each pen's gate faces the heading.
    "HarbourPen": ((40, 0, 92), 0),
    "ChapelPen": ((230, 0, 197), 180),
    "TownHallPen": ((118, 0, -40), 90),
    "NorthStopPen": ((74, 0, 122), 180),
    "WestPen": ((-255, 0, 30), 90),
    # Helicopter cage pick-ups and drop points.
    "CageFarmNorth": ((-200, 0, 95), 0),
    "CageHarbour": ((-15, 0, 95), 0),
    "CageSouthFarm": ((105, 0, -180), 0),
    "DropFarm": ((-190, 0, -60), 0),
    "DropTownHall": ((110, 0, -100), 0),
    "DropChapel": ((212, 0, 212), 0),
    # Gates across the roads.
    "GateMainWest": ((-125, 0, 7.5), 74),
    "GateMainMid": ((-80, 0, 19), 74),
    "GateMainEast": ((120, 0, 30), 90),
    "GateSouthBend": ((-25, 0, -40), 167),
    "GateSouthEast": ((95, 0, -135), 95),
    "GateNorthRoad": ((60, 0, 90), 0),
    "GateNorthEast": ((105, 0, 152.5), 74),
}

PENS = ["HarbourPen", "ChapelPen", "TownHallPen", "NorthStopPen", "WestPen"]


def objects():
    return [fence(f"Fence{name}", PLACES[name][0], PLACES[name][1]) for name in PENS]
