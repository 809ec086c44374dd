"""The level-selection canvas: its mode panel (free roam or the base world), one list of level
buttons per world, each a LevelLockingCheck bound to the level's overall number, and the
loading panel shared with the showroom."""
from widgets import (GOLD, GREEN, GREY, ORANGE, WHITE, at, bind, button, canvas_root,
                     card_panel, centred, coin_display, image, label, menu_bind,
                     stretch, widget)

# Overall level numbers of each world: base, snow, desert (the level mode is the position).
WORLDS = [("BaseLevels", "FARMLAND", range(1, 27), [0.3, 0.62, 0.3, 1]),
          ("SnowLevels", "SNOW", range(27, 37), [0.4, 0.6, 0.88, 1]),
          ("DesertLevels", "DESERT", range(37, 47), [0.82, 0.58, 0.28, 1])]
COLUMNS = 9
CELL = (176, 140)
GAP = (20, 24)


def level_button(number, own_number, index, color):
    """Presented locked: not interactable, its Button switched off, the lock icon as child 1."""
    column, row = index % COLUMNS, index // COLUMNS
    x = (column - (COLUMNS - 1) / 2) * (CELL[0] + GAP[0])
    y = 150 - row * (CELL[1] + GAP[1])
    lock = widget("Lock", {**stretch()}, [image([0.05, 0.06, 0.09, 0.6], cornerRadius=24,
                                                raycastTarget=False)],
                  [widget("Icon", at((1, 0), (-12, 12), (44, 44), (1, 0)),
                          [image(WHITE, sprite="lock", raycastTarget=False)])])
    return widget(f"Level{own_number}", centred((x, y), CELL), [
        image(color, cornerRadius=24),
        {"type": "Button", "enabled": False,
         "fields": {"interactable": False,
                    "onClick": [menu_bind("SetLevelValue", number)]}},
        {"type": "LevelLockingCheck", "fields": {"ID": own_number}}], [
        label("Label", stretch(), str(own_number), 64, bold=True, outline=True), lock])


def level_list(name, title, numbers, color, level_count):
    present = [n for n in numbers if n <= level_count]
    buttons = [level_button(n, n - numbers.start + 1, i, color) for i, n in enumerate(present)]
    heading = label("Heading", at((0.5, 1), (0, -170), (1200, 80), (0.5, 1)), title, 56,
                    color=GOLD, bold=True, outline=True)
    node = widget(name, stretch(), children=[heading] + buttons, active=False)
    node["id"] = name
    return node


def mode_panel():
    return card_panel("Modes", (1100, 560), "PLAY", [
        button("Free", centred((-250, 0), (440, 200)), "FREE ROAM",
               [bind("FreeMode", target="#lsCanvas")], GREEN),
        button("Base", centred((250, 0), (440, 200)), "FARMLAND LEVELS",
               [bind("ChallangeMode", 0, target="#lsCanvas")], ORANGE, caption_size=40)],
        ident="lsModes", back=[menu_bind("BackFromLevelScreen")])


def level_selection_canvas(level_count):
    lists = [level_list(name, title, numbers, color, level_count)
             for name, title, numbers, color in WORLDS]
    children = [
        widget("Background", stretch(), [image([0.14, 0.26, 0.4, 1])]),
        label("Title", at((0.5, 1), (0, -40), (1000, 100), (0.5, 1)), "CHOOSE A LEVEL", 64,
              color=WHITE, bold=True, outline=True),
        button("Back", at((0, 1), (40, -40), (240, 100), (0, 1)), "BACK",
               [menu_bind("BackFromLevelScreen")], GREY, caption_size=40),
        coin_display("Wallet", "lsCoins")] + lists + [mode_panel()]
    handler = {"type": "LevelSelecionHandler", "fields": {
        "Levels": [f"#{name}" for name, *_ in WORLDS], "Modes": "#lsModes",
        "Desertmode": "#envDesert", "snowmode": "#envSnow", "loading": "#loading"}}
    return canvas_root("LevelSelectionCanvas", 2, children, ident="lsCanvas", active=False,
                       components=[handler, {"type": "MenuPanel", "fields": {
                           "back": [menu_bind("BackFromLevelScreen")]}}])


def loading_canvas():
    panel = widget("Loading", stretch(), [image([0.06, 0.08, 0.12, 1]), {"type": "SceneLoader"}],
                   [label("Text", centred((0, 0), (1000, 120)), "Loading\u2026", 80, bold=True)],
                   active=False)
    panel["id"] = "loading"
    return canvas_root("LoadingCanvas", 30, [panel])
