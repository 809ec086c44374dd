#!/usr/bin/env python3
"""Writes the gameplay HUD (content/templates/GameHud.json), the persistent services
(content/templates/Services.json) and a scene for looking at the HUD on the demonstration farm
(content/scenes/HudPreview.json).

The HUD canvas measures 1920 x 1080 units, a landscape phone: the gameplay controls hug the
bottom corners, the pause button and the fuel gauge the top-left one, the minimap the top-right
one, and the key hints for keyboard players sit at the top centre. Result and pause panels are
cards over a dimmed screen."""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent.parent / "content"

HUD = "#hud"
WHITE = [1, 1, 1, 1]
SHADE = [0, 0, 0, 0.55]
# Cards open over the task line, the key hints and other panels: a see-through one shows them.
CARD = [0.1, 0.13, 0.2, 1]
GOLD = [1, 0.8, 0.2, 1]
GREEN = [0.2, 0.66, 0.3, 1]
RED = [0.8, 0.22, 0.2, 1]
BLUE = [0.2, 0.45, 0.8, 1]
ORANGE = [0.93, 0.55, 0.13, 1]
GREY = [0.3, 0.33, 0.4, 0.85]
SKY = [0.55, 0.8, 0.97, 1]
HAZE = [0.78, 0.88, 0.97, 1]
VIDEO = [0.55, 0.3, 0.8, 1]  # buttons that show a rewarded video


# Placement: `anchor` is a point of the parent's rectangle (0..1 on each axis); the widget's
# pivot sits `position` canvas units away from it.
def at(anchor, position, size, pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(position),
            "sizeDelta": list(size)}


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def widget(name, placement, components=(), children=(), active=True):
    obj = {"name": name, "layer": "UI",
           "components": [{"type": "RectTransform", "fields": placement}] + list(components)}
    if children:
        obj["children"] = list(children)
    if not active:
        obj["active"] = False
    return obj


def image(color, **fields):
    return {"type": "Image", "fields": {"color": color, **fields}}


def text(value, size, color=WHITE, alignment="MiddleCenter", bold=False, **fields):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": alignment, **fields}
    if bold:
        fields["fontStyle"] = "Bold"
    return {"type": "Text", "fields": fields}


def label(name, placement, value, size, **style):
    return widget(name, placement, [text(value, size, **style)])


def bind(op, arg=None, target=HUD, component=None):
    binding = {"target": target, "op": op}
    if arg is not None:
        binding["arg"] = arg
    if component:
        binding["component"] = component
    return binding


def button(name, placement, caption, bindings, color, note=None, caption_size=46, icon=None):
    """A rounded button with a bold caption, an optional icon sprite left of it and an
    optional small note underneath (the key for keyboard players, "watch a video")."""
    # The caption moves right of the icon and up over the note.
    shift, shrink = [0, 0], [0, 0]
    parts = []
    if icon:
        shift[0], shrink[0] = 36, -72
        parts.append(widget("Icon", at((0, 0.5), (30, 0), (56, 56), (0, 0.5)),
                            [image(GOLD, sprite=icon, raycastTarget=False)]))
    if note:
        shift[1], shrink[1] = 18, -36
        parts.append(label("Note", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                    "anchoredPosition": [0, 8], "sizeDelta": [0, 34]},
                           note, 28, color=[1, 1, 1, 0.8]))
    caption_area = {**stretch(), "anchoredPosition": shift, "sizeDelta": shrink}
    parts.insert(0, label("Label", caption_area, caption, caption_size, bold=True))
    return widget(name, placement,
                  [image(color, cornerRadius=24),
                   {"type": "Button", "fields": {"onClick": bindings}}], parts)


def centred(position, size):
    return at((0.5, 0.5), position, size)


def shaded_panel(name, card_size, title, title_color, children):
    """A full-screen panel that dims and blocks the game behind a centred card; `children`
    are placed relative to the screen centre."""
    width, height = card_size
    card = widget("Card", centred((0, 0), card_size), [image(CARD, cornerRadius=36)])
    heading = label("Title", centred((0, height / 2 - 80), (width - 80, 90)), title, 72,
                    color=title_color, bold=True)
    return widget(name, stretch(), [image(SHADE)], [card, heading] + children, active=False)


# --- Level briefing, pause, loading ------------------------------------------------------

DRIVE_KEYS = "W/S or \u2191/\u2193 drive   A/D or \u2190/\u2192 steer\nSpace handbrake   R reset   Esc pause"
WALK_KEYS = ("W/\u2191 walk   A/D or \u2190/\u2192 turn   S/\u2193 come back\n"
             "Shift run   Esc pause")
FLY_KEYS = ("Space/E up   Shift/Q down   A/D turn\n"
            "W/S or \u2191/\u2193 fly   \u2190/\u2192 sideways   Esc pause")


def objective_panel():
    """The card's heading names the briefing or the task's number; the keys of what the player
    steers now stay readable under the text, since the card dims the HUD's own hint."""
    return shaded_panel("Objective", (1240, 720), "OBJECTIVE", GOLD, [
        label("Text", centred((0, 70), (1120, 280)), "", 50, alignment="UpperLeft"),
        label("Keys", centred((0, -130), (1120, 90)), "", 32, color=SKY, lineSpacing=1.1),
        button("Close", centred((0, -260), (380, 120)), "OK", [bind("HideObjectivePannel")],
               GREEN, note="Enter: all text, then close", caption_size=46)])


def pause_panel():
    return shaded_panel("Pause", (720, 760), "PAUSED", WHITE, [
        button("Resume", centred((0, 120), (500, 120)), "RESUME", [bind("Resume")], GREEN,
               note="Esc"),
        button("Restart", centred((0, -30), (500, 120)), "RESTART", [bind("Restart")], ORANGE),
        button("Home", centred((0, -180), (500, 120)), "HOME", [bind("Home")], BLUE)])


def loading_overlay():
    return widget("Loading", stretch(), [image([0.06, 0.08, 0.12, 1])], [
        label("Text", centred((0, 0), (1000, 120)), "Loading\u2026", 80, bold=True)],
        active=False)


# --- Results ----------------------------------------------------------------------------

ROWS = (("Bonus", "bonus"), ("Reward", "reward"), ("Coins", "coins"))


def result_rows(top):
    """The three counted figures, 90 units apart from `top` down."""
    return [widget(f"{name}Row", centred((0, top - 90 * i), (640, 80)),
                   [image(GREY, cornerRadius=20)], [
                       label("Label", at((0, 0.5), (30, 0), (300, 70), (0, 0.5)), caption, 46,
                             alignment="MiddleLeft"),
                       label("Value", at((1, 0.5), (-30, 0), (300, 70), (1, 0.5)), "0", 50,
                             alignment="MiddleRight", color=GOLD, bold=True)])
            for i, (name, caption) in enumerate(ROWS)]


def counter(panel, is_fail, stars, double_button):
    return {"type": "MoneyCounterAdd", "fields": {
        "rate": 0.04, "coinsSource": f"Canvas/{panel}", "coinsCountSound": "coin",
        "rewradMoneyText": [f"Canvas/{panel}/{name}Row/Value" for name, _ in ROWS],
        "startsObj": stars, "AllButton": f"Canvas/{panel}/Buttons",
        "DoubleRewardBtn": double_button, "isFail": is_fail}}


def fail_panel():
    buttons = widget("Buttons", centred((0, -250), (900, 130)), children=[
        button("Restart", centred((-220, 0), (400, 120)), "RESTART", [bind("Restart")], ORANGE),
        button("Home", centred((220, 0), (400, 120)), "HOME", [bind("Home")], BLUE)],
        active=False)
    panel = shaded_panel("Fail", (1000, 780), "LEVEL FAILED", [1, 0.45, 0.4, 1],
                         result_rows(110) + [buttons])
    panel["components"] += [{"type": "AudioSource", "fields": {"volume": 0.6}},
                            counter("Fail", True, None, None)]
    return panel


def stars():
    """Three stars, the middle one raised and larger, clear of the title above them."""
    placed = (((-130, 0), 100), ((0, 10), 115), ((130, 0), 100))
    return widget("Stars", centred((0, 215), (420, 120)), children=[
        widget(f"Star{i}", centred(position, (size, size)), [image(GOLD, sprite="star")])
        for i, (position, size) in enumerate(placed)], active=False)


def wallet():
    return widget("Wallet", centred((370, 230), (300, 70)), children=[
        widget("Icon", at((0, 0.5), (0, 0), (60, 60), (0, 0.5)), [image(GOLD, sprite="coin")]),
        label("Text", at((0, 0.5), (75, 0), (225, 70), (0, 0.5)), "0", 46,
              alignment="MiddleLeft", color=GOLD, bold=True)])


def results_bind(op):
    return bind(op, target="Canvas/Complete", component="LevelCompleteScript")


def complete_panel():
    buttons = widget("Buttons", centred((0, -310), (1040, 130)), children=[
        button("Replay", centred((-350, 0), (320, 120)), "REPLAY",
               [results_bind("ReplayButtonEvent")], ORANGE),
        button("Home", centred((0, 0), (320, 120)), "HOME", [results_bind("RedirectHome")], BLUE),
        button("Next", centred((350, 0), (320, 120)), "NEXT", [bind("NextObjective")], GREEN)],
        active=False)
    double = button("DoubleReward", centred((0, -170), (640, 110)), "DOUBLE REWARD",
                    [bind("ShowRewardedAd", 3, component="AdPanel")], VIDEO, caption_size=44,
                    note="watch a video")
    panel = shaded_panel("Complete", (1140, 820), "LEVEL COMPLETE", GOLD,
                         [stars(), wallet()] + result_rows(120) + [double, buttons])
    panel["components"] += [
        {"type": "AudioSource", "fields": {"volume": 0.6}},
        {"type": "CompleteTitle", "fields": {"title": "Canvas/Complete/Title"}},
        counter("Complete", False, "Canvas/Complete/Stars", "Canvas/Complete/DoubleReward"),
        {"type": "LevelCompleteScript", "fields": {
            "allcoin": "Canvas/Complete/Wallet/Text", "LOADING": "Canvas/Loading",
            "nextbutton": "Canvas/Complete/Buttons/Next", "starobj": "Canvas/Complete/Stars",
            "audio": "Ambience"}}]
    return panel


# --- Fuel -------------------------------------------------------------------------------

def fuel_bar():
    return widget("FuelBar", at((0, 1), (170, -42), (430, 86)), children=[
        widget("Back", stretch(), [image([0.08, 0.1, 0.15, 0.8], cornerRadius=18)]),
        label("Label", at((0, 0.5), (22, 0), (110, 60), (0, 0.5)), "FUEL", 38, bold=True,
              alignment="MiddleLeft"),
        widget("Track", at((0, 0.5), (135, 0), (275, 44), (0, 0.5)),
               [image([0.2, 0.2, 0.22, 1])]),
        widget("Fill", at((0, 0.5), (135, 0), (275, 44), (0, 0.5)),
               [image([0.35, 0.85, 0.3, 1], type="Filled", fillMethod="Horizontal")])])


def out_of_fuel_panel():
    return shaded_panel("OutOfFuel", (980, 500), "OUT OF FUEL", ORANGE, [
        label("Message", centred((0, 50), (880, 80)), "Refill the tank to keep driving.", 46),
        button("CoinRefill", centred((-230, -110), (420, 130)), "REFILL  1000",
               [bind("FillFuelTank")], GREEN, caption_size=44, icon="coin"),
        button("VideoRefill", centred((230, -110), (420, 130)), "FREE REFILL",
               [bind("ShowRewardedAd", 4, component="AdPanel")], VIDEO, caption_size=44,
               note="watch a video")])


def not_enough_coins():
    return widget("Error", at((0.5, 1), (0, -130), (1200, 110), (0.5, 1)),
                  [image(RED, cornerRadius=28)],
                  [label("Text", stretch(), "Not enough coins: a refill needs more than 1000.", 44,
                         bold=True)], active=False)


# --- Gameplay controls ------------------------------------------------------------------

def key_hint(value):
    return label("KeyHint", at((0.5, 1), (0, -36), (920, 90), (0.5, 1)), value, 32,
                 outline=True, lineSpacing=1.1)


def pedal(name, position, size, caption, key, color):
    return button(name, at((1, 0), position, size, (1, 0)), caption, [], color, note=key,
                  caption_size=40)


def steering_panels():
    """One panel per stored control scheme: arrows, wheel, tilt, joystick."""
    arrows = widget("Arrows", stretch(), children=[
        button("Left", at((0, 0), (50, 50), (200, 200)), "\u2190", [], GREY, caption_size=110),
        button("Right", at((0, 0), (280, 50), (200, 200)), "\u2192", [], GREY, caption_size=110)],
        active=False)
    wheel = widget("Wheel", stretch(), children=[
        widget("SteeringWheel", at((0, 0), (230, 220), (340, 340), (0.5, 0.5)),
               [image([0.9, 0.9, 0.95, 0.85], sprite="ring")], [
                   widget("Spoke", centred((0, 80), (30, 120)),
                          [image([0.9, 0.9, 0.95, 0.85], cornerRadius=12)])])],
        active=False)
    tilt = widget("Tilt", stretch(), children=[
        label("Hint", at((0, 0), (60, 60), (520, 120)), "Tilt the phone to steer", 44,
              alignment="MiddleLeft", outline=True)], active=False)
    joystick = widget("Joystick", stretch(), children=[
        widget("Stick", at((0, 0), (230, 220), (340, 340), (0.5, 0.5)),
               [image([0.1, 0.1, 0.12, 0.35], sprite="circle")], [
                   widget("Knob", centred((0, 0), (140, 140)),
                          [image([0.9, 0.9, 0.95, 0.8], sprite="circle", raycastTarget=False)])])],
        active=False)
    return [arrows, wheel, tilt, joystick]


def speedometer():
    path = "Canvas/DriveControls/Speedometer/"
    return widget("Speedometer", at((1, 0), (-520, 50), (250, 150), (1, 0)), [
        image([0.08, 0.1, 0.15, 0.8], cornerRadius=22),
        {"type": "Speedometer", "fields": {"speedLabel": path + "Value",
                                           "gearLabel": path + "Gear"}}], [
        label("Value", at((0, 1), (20, -8), (150, 90), (0, 1)), "0", 72, bold=True,
              alignment="MiddleRight"),
        label("Unit", at((0, 0), (20, 10), (150, 40), (0, 0)), "km/h", 30,
              alignment="MiddleRight", color=[1, 1, 1, 0.8]),
        label("Gear", at((1, 0.5), (-18, 0), (60, 90), (1, 0.5)), "D", 64, bold=True)])


def reset_button():
    return button("Reset", at((0, 1), (30, -160), (220, 100), (0, 1)), "RESET",
                  [bind("Reset", component="ResetVehicle")], [0.08, 0.1, 0.15, 0.8], note="R",
                  caption_size=38)


def drive_controls():
    path = "Canvas/DriveControls/"
    return widget("DriveControls", stretch(), [
        {"type": "CanvasGroup"},
        {"type": "DrivingControls", "fields": {
            "panels": [path + name for name in ("Arrows", "Wheel", "Tilt", "Joystick")],
            "gasButton": path + "Gas", "brakeButton": path + "Brake",
            "handbrakeButton": path + "Handbrake", "leftButton": path + "Arrows/Left",
            "rightButton": path + "Arrows/Right", "steeringWheel": path + "Wheel/SteeringWheel",
            "joystick": path + "Joystick/Stick"}}],
        # The gauge belongs to driving: walking and flying hide it with these controls.
        [fuel_bar(), speedometer(), reset_button()] + steering_panels() + [
            pedal("Gas", (-50, 50), (200, 280), "GAS", "W / \u2191", GREEN),
            pedal("Brake", (-280, 50), (200, 200), "BRAKE", "S / \u2193", RED),
            pedal("Handbrake", (-50, 360), (200, 130), "HAND\nBRAKE", "Space", ORANGE),
            key_hint(DRIVE_KEYS)])


def walk_controls():
    return widget("ThirdPersonControl", at((0, 0), (60, 50), (380, 380)), [
        image([0.92, 0.94, 1, 0.3], sprite="circle"),  # light: it shows over grass and road
        {"type": "VirtualJoystick", "fields": {"knob": "Canvas/ThirdPersonControl/Knob"}}], [
        widget("Knob", centred((0, 0), (150, 150)),
               [image([0.9, 0.9, 0.95, 0.8], sprite="circle", raycastTarget=False)]),
        label("KeyHint", at((0, 1), (0, 20), (900, 90), (0, 0)), WALK_KEYS, 32,
              alignment="LowerLeft", outline=True, lineSpacing=1.1)], active=False)


def flight_buttons(centre_x, names, captions):
    """Four buttons in a cross (up, down, left, right) around a point 250 units up and
    `centre_x` in from the left edge (from the right edge when negative)."""
    offsets = ((0, 150), (0, -150), (-150, 0), (150, 0))
    anchor = (0, 0) if centre_x > 0 else (1, 0)
    return [button(name, at(anchor, (centre_x + dx, 250 + dy), (140, 140), (0.5, 0.5)),
                   caption, [], GREY, caption_size=96 if len(caption) == 1 else 40)
            for name, caption, (dx, dy) in zip(names, captions, offsets)]


def flight_controls():
    path = "Canvas/HeliControl/"
    lift = flight_buttons(260, ("Up", "Down", "TurnLeft", "TurnRight"),
                          ("UP", "DOWN", "\u2190 TURN", "TURN \u2192"))
    move = flight_buttons(-260, ("Forward", "Back", "Left", "Right"),
                          ("\u2191", "\u2193", "\u2190", "\u2192"))
    fields = dict(zip(("liftUp", "liftDown", "yawLeft", "yawRight", "forward", "back", "left",
                       "right"),
                      (path + b["name"] for b in lift + move)))
    return widget("HeliControl", stretch(), [{"type": "FlightControls", "fields": fields}],
                  lift + move + [key_hint(FLY_KEYS)],
                  active=False)


def minimap():
    return [
        widget("MinimapFrame", at((1, 1), (-22, -22), (376, 376)),
               [image([0.08, 0.1, 0.15, 0.85], cornerRadius=20)]),
        widget("Minimap", at((1, 1), (-30, -30), (360, 360)), [
            image(WHITE, texture="minimap", raycastTarget=False),
            {"type": "MapCanvasController", "fields": {
                "marker": "Canvas/Minimap/Marker", "viewSize": 70, "rotateWithPlayer": True}}],
            [widget("Marker", centred((0, 0), (40, 40)),
                    [image([1, 0.85, 0.1, 1], sprite="arrow", raycastTarget=False)])])]


def task_line():
    """The current task's statement under the key hints, with the distance to its target."""
    return widget("TaskLine", at((0.5, 1), (0, -136), (1100, 64), (0.5, 1)),
                  [image([0.08, 0.1, 0.15, 0.55], cornerRadius=16),
                   text("", 32, alignment="MiddleCenter", outline=True)], [
                      label("Distance", at((0.5, 0), (0, -4), (400, 48), (0.5, 1)), "", 34,
                            color=GOLD, bold=True, outline=True)])


def pause_button():
    return button("PauseButton", at((0, 1), (30, -30), (112, 112)), "II", [bind("ShowPause")],
                  [0.08, 0.1, 0.15, 0.8], caption_size=56)


# --- The HUD ----------------------------------------------------------------------------

def canvas():
    """Gameplay widgets first, then the panels, so that a panel covers the controls and the
    loading overlay covers everything. The pause button stays above the out-of-fuel panel,
    which leaves the game running."""
    return {"name": "Canvas", "layer": "UI", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"matchWidthOrHeight": 0.5}}],
        "children": minimap() + [
            task_line(), drive_controls(), walk_controls(), flight_controls(), out_of_fuel_panel(),
            not_enough_coins(), pause_button(), objective_panel(), pause_panel(),
            fail_panel(), complete_panel(), loading_overlay()]}


MINIMAP_LAYER = 16  # content/layers.json: drawn by the minimap camera only
ALL_BUT_MINIMAP = ~(1 << MINIMAP_LAYER)


def camera(name, kit, fields, active):
    obj = {"name": name, "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": SKY,
                                      "cullingMask": ALL_BUT_MINIMAP}},
        {"type": "Fog", "fields": {"color": HAZE, "startDistance": 120, "endDistance": 450}},
        {"type": kit, "fields": fields}]}
    if not active:
        obj["active"] = False
    return obj


def hud_manager():
    return {"type": "UiManagetObjective", "fields": {
        "ObjectivePannel": "Canvas/Objective", "Pause": "Canvas/Pause", "Fail": "Canvas/Fail",
        "Complete": "Canvas/Complete", "Loading": "Canvas/Loading",
        "OutOfFuel": "Canvas/OutOfFuel", "error": "Canvas/Error",
        "ObjectiveText": "Canvas/Objective/Text", "ObjectiveTitle": "Canvas/Objective/Title",
        "ObjectiveKeys": "Canvas/Objective/Keys", "DriveKeys": DRIVE_KEYS,
        "WalkKeys": WALK_KEYS, "FlyKeys": FLY_KEYS, "TaskLine": "Canvas/TaskLine",
        "fuelBar": "Canvas/DriveControls/FuelBar/Fill", "DriveControls": "Canvas/DriveControls",
        "Car_camera": "CarCamera", "ThirdPersonControl": "Canvas/ThirdPersonControl",
        "HeliControl": "Canvas/HeliControl", "walkerCamera": "WalkerCamera",
        "HeliCam": "HeliCamera", "ticksound": "typing"}}


def task_marker():
    """The arrow over the current task's target, and a dot under it on the minimap."""
    return {"name": "TaskMarker", "components": [{"type": "GuidanceMarker", "fields": {
        "visual": "TaskMarker/Visual", "distanceLabel": "Canvas/TaskLine/Distance"}}],
        "children": [{"name": "Visual", "active": False, "children": [
            {"name": "Arrow", "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "marker", "color": [1, 0.78, 0.1, 1], "castShadows": False}}]},
            {"name": "MapDot", "layer": "Minimap", "position": [0, -3, 0],
             "scale": [9, 1, 9], "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "sphere", "color": [1, 0.3, 0.2, 1], "castShadows": False}}]}]}]}


def game_hud():
    """Driving is the starting state: the vehicle camera and the driving controls are on; the
    HUD switches to walking or flying when a level asks for it."""
    return {"name": "HUD", "id": "hud", "components": [
        hud_manager(), {"type": "AudioSource", "fields": {"volume": 0.35}}, {"type": "AdPanel"},
        {"type": "HudKeys", "fields": {"hud": HUD}},
        {"type": "ResetVehicle", "fields": {"driveControls": "Canvas/DriveControls"}}],
        "children": [
            camera("CarCamera", "CarCamera", {}, True),
            camera("WalkerCamera", "WalkerCamera", {}, False),
            camera("HeliCamera", "HelicopterCamera", {}, False),
            {"name": "RouteLine", "layer": "Minimap", "components": [{"type": "LineRenderer", "fields": {
                "width": 4, "color": [0.15, 0.6, 1, 1]}}]},
            task_marker(),
            # A gameplay sound that the complete panel silences for good when it opens.
            {"name": "Ambience", "components": [{"type": "AudioSource", "fields": {"loop": True}}]},
            canvas()]}


# --- Services ---------------------------------------------------------------------------

SOUND_CLIPS = {
    "BgSound": "game_music", "menuSound": "menu_music", "click": "click",
    "one": "countdown_one", "two": "countdown_two", "three": "countdown_three",
    "go": "countdown_go", "LevelComplete": "level_complete", "levelFail": "level_fail",
    "timer": "tick", "phoneRingClip": "phone_ring", "typingClip": "typing",
    "coinPickClip": "coin", "sprayClip": "spray"}


def services():
    """Music on the root's audio source, effects on its first child "resource"."""
    return {"name": "Services", "tag": "SoundManager", "components": [
        {"type": "AudioSource", "fields": {"loop": True, "volume": 0.6}},
        {"type": "SoundManager", "fields": {"resource": "resource", **SOUND_CLIPS}},
        {"type": "AdCalls", "fields": {"RewardadUnitId": "dev-rewarded-video-unit"}},
        {"type": "Data"}],
        "children": [{"name": "resource", "components": [{"type": "AudioSource"}]}]}


# --- Preview ----------------------------------------------------------------------------

def preview_truck():
    return {"name": "Truck", "tag": "Player", "position": [-40, 0.8, 0], "rotation": [0, 90, 0],
            "components": [
                {"type": "BoxCollider",
                 "fields": {"size": [1.9, 1.2, 4.2], "center": [0, 0.95, 0]}},
                {"type": "Rigidbody", "fields": {"mass": 1500}}, {"type": "CarController"}],
            "children": [{"name": "Body", "position": [0, -0.4, 0], "components": [
                {"type": "MeshRenderer",
                 "fields": {"mesh": "truck", "color": [0.85, 0.25, 0.2, 1]}}]}]}


def hud_preview():
    """The HUD over the demonstration farm, driving a truck; the cow stands by for walking."""
    return {"objects": [
        {"template": "Services"}, {"template": "DemoWorld"}, preview_truck(),
        {"name": "Cow", "tag": "TpsPlayer", "position": [-8, 0.05, 6], "rotation": [0, 120, 0],
         "components": [{"type": "WalkerController"}, {"type": "WalkerInput"}],
         "children": [{"name": "Body", "components": [
             {"type": "MeshRenderer",
              "fields": {"mesh": "cow", "color": [0.95, 0.93, 0.88, 1]}}]}]},
        {"template": "GameHud", "overrides": {
            "CarCamera": {"CarCamera": {"target": "Truck"}},
            "WalkerCamera": {"WalkerCamera": {"target": "Cow"}},
            "Canvas/DriveControls": {"DrivingControls": {"car": "Truck"}},
            "Canvas/Minimap": {"MapCanvasController": {"player": "Truck"}}}}]}


def write(path, data):
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    write(CONTENT / "templates" / "GameHud.json", game_hud())
    write(CONTENT / "templates" / "Services.json", services())
    write(CONTENT / "scenes" / "HudPreview.json", hud_preview())
    print("wrote GameHud, Services, HudPreview")
