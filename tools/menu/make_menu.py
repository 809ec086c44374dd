#!/usr/bin/env python3
"""Writes the front end: the start-up scene (content/scenes/Startup.json) with its backdrop
(content/templates/Splash.json) and "MenuScene"
(content/scenes/MenuScene.json) with the main menu, the showroom, the level selection, the
privacy consent, achievements, the video ladder and the daily-reward calendar with its panel. The level buttons follow the levels in
content/levels/levels.json; the vehicles follow tools/gameplay/vehicles.py.

The canvases measure 1920 x 1080 units, a landscape phone, in the gameplay HUD's look. Canvas
order, bottom to top: main menu, showroom, level selection, privacy consent, loading.

Run from anywhere: python3 tools/menu/make_menu.py"""
import json
import pathlib
import sys

sys.dont_write_bytecode = True  # no cache folders beside the generated content's sources
from daily_rewards import calendar, daily_reward  # noqa: E402
from level_select import level_selection_canvas, loading_canvas  # noqa: E402
from main_menu import main_menu_manager, menu_canvas  # noqa: E402
from rewards import achievements_panel, ladder_panel  # noqa: E402
from splash import splash  # noqa: E402
from showroom import camera, dog_selection_manager, environment, selection_canvas  # noqa: E402
from vehicles import DESERT_VEHICLES, showroom  # noqa: E402
from widgets import (GREEN, GREY, RED, bind, button, canvas_root, card_panel, centred,  # noqa: E402
                     label, menu_bind)

CONTENT = pathlib.Path(__file__).resolve().parent.parent.parent / "content"


def privacy_canvas():
    """Stands in front of the menu until the player agrees once."""
    panel = card_panel("PrivacyPolicy", (1300, 700), "YOUR PRIVACY", [
        label("Text", centred((0, 80), (1140, 240)),
              "Ark Hauler keeps your progress on this device and counts levels started and "
              "finished to make the game better. Read the privacy policy to learn more.", 40),
        button("Policy", centred((0, -80), (560, 100)), "READ THE POLICY",
               [bind("OnClickPrivayButton", target="#privacy")], GREY, caption_size=38),
        button("Accept", centred((-220, -220), (400, 110)), "ACCEPT",
               [bind("OnClickContinueButton", target="#privacy"), menu_bind("AcceptPolicy")],
               GREEN),
        button("Quit", centred((220, -220), (400, 110)), "QUIT",
               [bind("OnClickQuitButton", target="#privacy")], RED)],
        ident="privacy", active=True, back=[menu_bind("ButtonSound")],  # only a choice closes it
        components=[{"type": "PrivacyPolicy", "fields": {"Game": "#menuButtons"}}])
    return canvas_root("PrivacyCanvas", 20, [panel])


def menu_scene(level_count):
    entries = showroom()
    manager = {"name": "MenuManager", "id": "menu", "components": [
        main_menu_manager(), dog_selection_manager(entries, DESERT_VEHICLES),
        {"type": "Main_Menu_Script_Only"}, {"type": "MenuFocus"}]}
    light = {"name": "Sun", "rotation": [55, -40, 0],
             "components": [{"type": "Light", "fields": {"ambientColor": [0.5, 0.52, 0.6, 1]}}]}
    return {"objects": [
        {"template": "Services"}, camera(), light, environment(entries), manager,
        calendar(entries), menu_canvas(achievements_panel(), ladder_panel(), daily_reward(entries)),
        selection_canvas(entries),
        level_selection_canvas(level_count), privacy_canvas(), loading_canvas()]}


def startup_scene():
    """The splash backdrop, the persistent services and the splash component with its loading
    screen, which opens the menu."""
    splash = {"name": "SplashPanel", "id": "splash", "components": [
        {"type": "SceneLoader"}, {"type": "SplashPanel", "fields": {"sceneLoader": "#splash"}}]}
    return {"objects": [{"template": "Services"}, {"template": "Splash"}, splash]}


def write(path, data):
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def main():
    levels = json.loads((CONTENT / "levels" / "levels.json").read_text())["levels"]
    write(CONTENT / "scenes" / "MenuScene.json", menu_scene(len(levels)))
    write(CONTENT / "scenes" / "Startup.json", startup_scene())
    write(CONTENT / "templates" / "Splash.json", splash())
    print(f"wrote MenuScene ({len(levels)} level buttons), Startup and Splash")


if __name__ == "__main__":
    main()
