#!/usr/bin/env python3
"""Writes every gameplay file: the HUD and services templates (hud.py), the vehicle, animal and
cage templates (vehicles.py, animals.py), the three worlds (content/templates/GameWorld.json,
SnowWorld.json, DesertWorld.json) and the "GamePlay" scene with its levels expanded from
content/levels/levels.json. A fault in the level designs is refused with one line naming the
level and the field; the worlds and the scene are then left as they were.

Run from anywhere: python3 tools/gameplay/make_gameplay.py"""
import json
import pathlib
import runpy
import sys

sys.dont_write_bytecode = True  # no cache folders beside the generated content's sources
import base_places  # noqa: E402
from environments import ENVIRONMENTS  # noqa: E402
from level_checks import DesignError  # noqa: E402
from levels import ARROW_PATH, Templates, build_levels, world_id  # noqa: E402
from traffic import keep_clear_places, traffic  # noqa: E402
from vehicles import vehicle_names  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
CONTENT = HERE.parent.parent / "content"

# In vehicle-number order.
VEHICLES = vehicle_names()
OTHER_PARTS = ["hud.py", "vehicles.py", "traffic.py", "animals.py"]
BASE_SUN = {"name": "Sun", "rotation": [50, -30, 0],
            "components": [{"type": "Light", "fields": {"ambientColor": [0.5, 0.55, 0.65, 1]}}]}


def write_json(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")


def write_other_parts():
    for script in OTHER_PARTS:
        if (HERE / script).exists():
            runpy.run_path(str(HERE / script), run_name="__main__")
        else:
            print(f"make_gameplay: {script} is not there yet; its templates are left out")


def available_templates():
    return Templates(p.stem for p in (CONTENT / "templates").glob("*.json"))


def guide_arrow():
    """Rides above the helicopter and turns toward the current checkpoint: a solid arrow (the
    marker model laid along +Z, its tip ahead), which reads as an arrow from the chase camera
    level with it as well as from above."""
    arrow = {"name": "Arrow", "position": [0, 0, 1.2], "rotation": [-90, 0, 0],
             "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "marker", "color": [1, 0.4, 0.1, 1], "castShadows": False}}]}
    return {"name": ARROW_PATH.split("/")[-1], "position": [0, 3.3, 0],
            "components": [{"type": "LookAtTargetController",
                            "fields": {"smooth": True, "damping": 6}}],
            "children": [arrow]}


def vehicles(templates):
    players = [{"template": name, "name": name.removeprefix("Vehicle_"),
                "id": f"vehicle{number}", "active": False}
               for number, name in enumerate(VEHICLES) if templates.has(name)]
    helicopter = [{"template": "Helicopter", "name": "Helicopter", "id": "helicopter",
                   "active": False, "children": [guide_arrow()]}] \
        if templates.has("Helicopter") else []
    return players, helicopter


def level_manager(levels, free, rewards, players, helicopter, templates):
    fields = {"Levels": [f"#{level['id']}" for level in levels],
              "Players": [f"#{p['id']}" for p in players],
              "Reward": rewards, "FreeModeLevelProperties": f"#{free['id']}"}
    if helicopter:
        fields["Helicoper"] = "#helicopter"
    if templates.has("GameHud"):
        fields.update(carCamera="HUD/CarCamera", canvasController="HUD/Canvas/Minimap",
                      Line="HUD/RouteLine")
    return {"name": "LevelManager", "components": [{"type": "LevelManager", "fields": fields}]}


def world_traffic(environment, keep_clear):
    """The traffic on a world's roads; the base world's ids stay unprefixed."""
    prefix = f"{environment.name}_" if environment.mode else ""
    return traffic(environment.roads, environment.town, keep_clear, prefix)


def worlds(keep_clear):
    """Every environment's world, all off: the level set up switches its own on, and with it
    the traffic on its roads. The base world brings no sun of its own, so it gets one here
    with the later levels' pens."""
    return {"name": "Worlds", "children": [
        {"template": e.world, "id": world_id(e), "active": False,
         "children": ([BASE_SUN] + base_places.objects() if e.mode == 0 else [])
         + [world_traffic(e, keep_clear)]}
        for e in ENVIRONMENTS]}


def hud(level_count):
    """Next from the last level goes to the menu."""
    return {"template": "GameHud", "name": "HUD",
            "overrides": {".": {"UiManagetObjective": {"TotalLevels": level_count + 1}}}}


def gameplay_scene(designs, templates):
    levels, free, rewards = build_levels(designs, templates)
    players, helicopter = vehicles(templates)
    if len(players) != len(VEHICLES):
        print(f"make_gameplay: {len(players)} of {len(VEHICLES)} vehicle templates found")
    keep_clear = keep_clear_places(levels + [free])
    # The worlds come before the HUD: a world's own fog is the first one, and drawn.
    objects = templates.keep([{"template": "Services"}]) + [worlds(keep_clear)] + \
        templates.keep([hud(len(levels))]) + [level_manager(
            levels, free, rewards, players, helicopter, templates)]
    objects.append({"name": "Levels", "children": levels + [free]})
    objects += players + helicopter
    objects.append({"name": "Loader", "components": [{"type": "SceneLoader"}]})
    return {"objects": objects}


def main():
    designs = json.loads((CONTENT / "levels" / "levels.json").read_text())
    write_other_parts()
    try:
        scene = gameplay_scene(designs, available_templates())
    except DesignError as fault:
        sys.exit(f"make_gameplay: {fault}")
    for environment in ENVIRONMENTS:
        write_json(CONTENT / "templates" / f"{environment.world}.json", environment.build())
    write_json(CONTENT / "scenes" / "GamePlay.json", scene)
    print("wrote " + ", ".join(e.world for e in ENVIRONMENTS) + " and GamePlay")


if __name__ == "__main__":
    main()
