"""The three challenge environments: which world each is played in and the overall number of
its first level. Inside an environment a level's own number counts from that first level; the
game reads the same numbers (snow from 27, desert from 37)."""
from dataclasses import dataclass

import base_places
import world
import world_desert
import world_snow

# The base world's town streets, as boxes ((x0, z0), (x1, z1)): the high street, the main road
# through town and the north road past the chapel.
TOWN = [((140, -150), (160, 195)), ((70, 20), (270, 40)), ((60, 130), (260, 175))]


@dataclass(frozen=True)
class Environment:
    mode: int          # the stored level mode
    name: str
    first_level: int
    world: str         # template name of its world
    places: dict
    build: object      # makes the world's template
    roads: dict        # {name: (points, width)}: the traffic's road graph follows them
    town: object       # [((x0, z0), (x1, z1)), ...]: its roads there have sidewalks; None for none


ENVIRONMENTS = [
    Environment(0, "base", 1, "GameWorld", {**world.PLACES, **base_places.PLACES},
                world.game_world, world.ROADS, TOWN),
    Environment(1, "snow", 27, world_snow.NAME, world_snow.PLACES, world_snow.snow_world,
                world_snow.ROADS, None),
    Environment(2, "desert", 37, world_desert.NAME, world_desert.PLACES,
                world_desert.desert_world, world_desert.ROADS, None),
]
FREE_ROAM = ENVIRONMENTS[0]  # free roam is played in the base world


def environment_of(level):
    return [e for e in ENVIRONMENTS if e.first_level <= level][-1]
