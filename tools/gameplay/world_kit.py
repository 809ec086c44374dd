"""Pieces the snow and desert worlds are built from, on top of the base world's parts: roads
from a table, a flat ground with its walkable navigation area, pens with fences, a scatter of
props clear of roads and places, and the world's own sun."""
import math
import random

from make_demo_scenes import mesh, placed
from world import box, fence, road_segments, solid


def ground(name, size, colour, area="Walkable"):
    """A flat square of SIZE metres centred on the origin, walkable."""
    return {"name": name, "layer": "Ground", "position": [0, -0.5, 0],
            "components": [
                {"type": "BoxCollider", "fields": {"size": [size, 1, size]}},
                {"type": "NavMeshSource", "fields": {"size": [size, 1, size], "area": area}}],
            "children": [placed(mesh("Surface", "plane", colour, castShadows=False),
                                (0, 0.5, 0), scale=(size / 10, 1, size / 10))]}


def roads(table, colour, extra_width=0):
    """Each road of TABLE ({name: (points, width)}) as its surface, colliders and "Road" strip."""
    objects = []
    for name, (points, width) in table.items():
        line = [[x, 0, z] for x, z in points]
        surface = placed(mesh(name, "road", colour, path=line, width=width + extra_width,
                              castShadows=False), (0, 0.02, 0))
        surface["layer"] = "Road"
        objects += [surface] + road_segments(name, points, width)
    return objects


def road_pad(name, centre, size, colour):
    """A square of road at a bend, so a long vehicle has room to swing round."""
    x, z = centre
    return {"name": name, "layer": "Road", "position": [x, 0, z], "rotation": [0, 45, 0],
            "components": [{"type": "NavMeshSource",
                            "fields": {"size": [size, 0.2, size], "area": "Road"}}],
            "children": [placed(mesh("Surface", "box", colour, castShadows=False), (0, 0.01, 0),
                                scale=(size, 0.02, size))]}


def pens(places, names):
    return [fence(f"Fence{name}", places[name][0], places[name][1]) for name in names]


def sun(rotation, ambient, colour=(1, 0.97, 0.92, 1), intensity=0.55):
    return {"name": "Sun", "rotation": list(rotation),
            "components": [{"type": "Light", "fields": {
                "ambientColor": list(ambient), "color": list(colour), "intensity": intensity}}]}


def air(colour, start, end):
    """The world's own haze; the first fog in the scene is drawn, so the worlds come before the
    HUD, whose cameras' fog stays for a world without one."""
    return {"name": "Air", "components": [{"type": "Fog", "fields": {
        "color": list(colour), "startDistance": start, "endDistance": end}}]}


def near_segment(px, pz, a, b, margin):
    (ax, az), (bx, bz) = a, b
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - ax - t * dx, pz - az - t * dz) < margin


def off_road(x, z, table, margin=6):
    return not any(near_segment(x, z, a, b, width / 2 + margin)
                   for points, width in table.values() for a, b in zip(points, points[1:]))


def away_from_places(x, z, places, distance=18):
    return all(math.hypot(x - p[0][0], z - p[0][2]) >= distance for p in places.values())


def scatter(count, seed, extent, clear):
    """COUNT spots (x, z, heading, size factor) inside +-EXTENT where CLEAR(x, z) holds."""
    rng = random.Random(seed)
    spots = []
    for _ in range(count * 40):
        if len(spots) == count:
            break
        x, z = rng.uniform(-extent, extent), rng.uniform(-extent, extent)
        if clear(x, z):
            spots.append((round(x, 1), round(z, 1), rng.randrange(360),
                          round(rng.uniform(0.9, 1.6), 2)))
    return spots


def trees(spots, shades, prefix="Tree"):
    return [solid(f"{prefix}{i}", "tree", shades[i % len(shades)], (x, 0, z), (0.5, 4, 0.5),
                  (0, r, 0), scale=(s, s, s))
            for i, (x, z, r, s) in enumerate(spots)]


def boulder(name, colour, position, size, heading=0):
    return box(name, colour, position, size, (0, heading, 0))


def walls(half_size):
    """Invisible walls round the square."""
    sides = [("WallNorth", (0, 5, half_size), (2 * half_size, 10, 1)),
             ("WallSouth", (0, 5, -half_size), (2 * half_size, 10, 1)),
             ("WallWest", (-half_size, 5, 0), (1, 10, 2 * half_size)),
             ("WallEast", (half_size, 5, 0), (1, 10, 2 * half_size))]
    return [{"name": name, "layer": "Obstacle", "position": list(position),
             "components": [{"type": "BoxCollider", "fields": {"size": list(size)}}]}
            for name, position, size in sides]


__all__ = ["air", "ground", "roads", "road_pad", "pens", "sun", "off_road", "away_from_places",
           "scatter", "trees", "boulder", "walls", "box", "solid", "mesh", "placed"]
