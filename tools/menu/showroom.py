"""The 3-D showroom (its stage, the vehicle models, the camera) and the vehicle-selection
canvas over it: browsing, rating bars, price tag, lock, buy and play, the not-enough-coins
panel with its video and the success message."""
import sys

from widgets import (CARD, GOLD, GREEN, GREY, ORANGE, RED, VIDEO, WHITE, at, bind, button,
                     canvas_root, card_panel, centred, coin_display, image, label, menu_bind,
                     stretch, widget)

sys.dont_write_bytecode = True
from vehicles import RATINGS, mesh, placed  # noqa: E402

OFFSTAGE = [-45, 0, 0]  # where a model slides out to, out of the camera's view
CAMERA_OFFSET = [8.5, 4.2, 11.5]
NOT_ENOUGH_COINS_VIDEO = 16  # reward kind: 500 coins, closes the panel


def model(number, entry):
    """A vehicle on the turntable: its animator slides it in on "in" and out on "out"; the
    camera looks at the first child of its first child."""
    stage = {"name": "Stage", "rotation": [0, 35, 0], "children": [
        {"name": "CameraTarget", "position": [0, 1.2, 0]}, entry["body"]]}
    return {"name": f"Vehicle{number}", "id": f"model{number}", "active": False,
            "position": OFFSTAGE, "components": [{"type": "Animator", "fields": {
                "motion": "Position", "onParameter": "in", "offParameter": "out",
                "offValue": OFFSTAGE, "onValue": [0, 0, 0], "duration": 0.6}}],
            "children": [stage]}


def environment(entries):
    ground = placed(mesh("Floor", "plane", [0.35, 0.37, 0.42, 1]), (0, -0.02, 0),
                    scale=(8, 1, 8))
    turntable = placed(mesh("Turntable", "cylinder", [0.8, 0.8, 0.84, 1]), (0, -0.05, 0),
                       scale=(13, 0.1, 13))
    ring = placed(mesh("Ring", "cylinder", [0.98, 0.72, 0.15, 1]), (0, -0.07, 0),
                  scale=(13.6, 0.1, 13.6))
    back = placed(mesh("Backdrop", "box", [0.2, 0.24, 0.34, 1]), (-6, 6, -14), (0, 35, 0),
                  (40, 12, 0.5))
    side = placed(mesh("SideWall", "box", [0.24, 0.28, 0.4, 1]), (-16, 6, 4), (0, 125, 0),
                  (40, 12, 0.5))
    lamps = [placed(mesh(f"Lamp{i}", "box", [1, 0.95, 0.8, 1]), (x, 11.5, z), scale=(6, 0.2, 0.6))
             for i, (x, z) in enumerate([(-6, -4), (4, 2)])]
    node = {"name": "Showroom", "id": "env", "active": False,
            "children": [ground, ring, turntable, back, side] + lamps
            + [model(n, e) for n, e in enumerate(entries)]}
    return node


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "id": "camera",
            "position": [8.5, 5.4, 11.5], "rotation": [18, -145, 0], "components": [
                {"type": "Camera", "fields": {"fieldOfView": 50,
                                              "backgroundColor": [0.12, 0.14, 0.2, 1]}},
                {"type": "FollowCamera", "fields": {"offset": CAMERA_OFFSET,
                                                    "lookOffset": [0, 0, 0],
                                                    "followSharpness": 4}}]}


def rating_bars():
    rows = []
    for i, title in enumerate(RATINGS):
        fill = widget("Fill", stretch(), [image(GOLD, cornerRadius=14, type="Filled",
                                                fillMethod="Horizontal", fillAmount=0,
                                                raycastTarget=False)])
        bar = widget("Bar", at((0, 0.5), (170, 0), (330, 28), (0, 0.5)),
                     [{"type": "filled"}], [fill])
        bar["id"] = f"bar{i}"
        rows.append(widget(title, at((0, 1), (30, -80 - 60 * i), (520, 50), (0, 1)),
                           [image([1, 1, 1, 0.1], cornerRadius=14)], [
                               label("Title", at((0, 0.5), (16, 0), (150, 50), (0, 0.5)), title,
                                     34, alignment="MiddleLeft"), bar]))
    card = widget("Ratings", at((0, 0), (40, 40), (580, 340), (0, 0)),
                  [image(CARD, cornerRadius=30)],
                  [label("Heading", at((0, 1), (30, -14), (520, 60), (0, 1)), "RATINGS", 40,
                         color=GOLD, bold=True, alignment="MiddleLeft")] + rows)
    return card


def arrows(name, ident, previous, next_, prev_op, next_op, active):
    group = widget(name, stretch(), children=[
        {**button("Previous", at((0, 0.5), (40, 40), (150, 180), (0, 0.5)), "\u2190",
                  [menu_bind(prev_op)], GREY, caption_size=100), "id": previous},
        {**button("Next", at((1, 0.5), (-40, 40), (150, 180), (1, 0.5)), "\u2192",
                  [menu_bind(next_op)], GREY, caption_size=100), "id": next_}], active=active)
    group["id"] = ident
    return group


def purchase_controls():
    price = widget("PriceTag", at((0.5, 0), (0, 190), (440, 100), (0.5, 0)),
                   [image([0.05, 0.06, 0.09, 0.85], cornerRadius=50)], [
                       widget("Icon", at((0, 0.5), (30, 0), (64, 64), (0, 0.5)),
                              [image(GOLD, sprite="coin", raycastTarget=False)]),
                       {**label("Price", {**stretch(), "anchoredPosition": [30, 0],
                                          "sizeDelta": [-100, 0]}, "0", 54, color=GOLD,
                                bold=True), "id": "price"}])
    lock = {**widget("Lock", at((0.5, 0.5), (0, 60), (200, 200)),
                     [image([1, 1, 1, 0.9], sprite="lock", raycastTarget=False)]), "id": "lock"}
    buy = {**button("Buy", at((0.5, 0), (0, 50), (440, 120), (0.5, 0)), "BUY",
                    [menu_bind("UnlockSelectedDog")], ORANGE), "id": "buy"}
    play = {**button("Play", at((0.5, 0), (0, 50), (440, 120), (0.5, 0)), "PLAY",
                     [menu_bind("Ps_PlayEvent"),
                      bind("ShowChosenLevels", target="#lsCanvas")], GREEN), "id": "play"}
    return [price, lock, buy, play]


def not_enough_coins():
    return card_panel("NotEnoughCoins", (1000, 560), "NOT ENOUGH COINS", [
        label("Text", centred((0, 50), (880, 120)),
              "Watch a video for 500 coins, then buy again.", 42),
        button("Video", centred((0, -80), (520, 120)), "WATCH VIDEO",
               [bind("ShowRewardedAd", NOT_ENOUGH_COINS_VIDEO, target="#notCash")], VIDEO,
               note="+500 coins"),
        button("Close", centred((0, -210), (300, 90)), "CLOSE", [menu_bind("OffNoCash")], GREY,
               caption_size=38)],
        ident="notCash", back=[menu_bind("OffNoCash")], title_color=RED,
        components=[{"type": "AdPanel"}])


def success_message():
    node = widget("Success", at((0.5, 1), (0, -170), (1100, 110), (0.5, 1)),
                  [image(GREEN, cornerRadius=28)], [label("Text", stretch(), "", 42, bold=True)],
                  active=False)
    node["id"] = "success"
    return node


def vehicle_title(entries):
    name = label("VehicleName", at((0.5, 1), (0, -150), (900, 80), (0.5, 1)), "", 56,
                 color=GOLD, bold=True, outline=True)
    name["components"].append({"type": "ShowroomTitle",
                               "fields": {"titles": [e["title"] for e in entries]}})
    return name


def selection_canvas(entries):
    children = [
        button("Back", at((0, 1), (40, -40), (240, 100), (0, 1)), "BACK",
               [menu_bind("BackToMainCanvas")], GREY, caption_size=40),
        label("Title", at((0.5, 1), (0, -40), (1000, 100), (0.5, 1)), "CHOOSE YOUR VEHICLE", 64,
              color=WHITE, bold=True, outline=True),
        coin_display("Wallet", "showroomCoins"), vehicle_title(entries),
        arrows("MainNextBack", "mainNextBack", "backBtn", "nextBtn", "OnBackPressed",
               "OnNextPressed", True),
        arrows("DirtNextBack", "dirtNextBack", "beckDirt", "nextDirt", "OnPreviousDirt",
               "OnNextDirt", False),
        rating_bars()] + purchase_controls() + [success_message(), not_enough_coins()]
    root = canvas_root("DogSelectionCanvas", 1, children, ident="dogCanvas", active=False,
                       components=[{"type": "MenuPanel", "fields": {
                           "back": [menu_bind("BackToMainCanvas")]}}])
    return root


def dog_selection_manager(entries, desert):
    return {"type": "DogSelectionManager", "fields": {
        "SpecificationValue": [{"Values": list(e["ratings"])} for e in entries],
        "sp_bar": [f"#bar{i}" for i in range(len(RATINGS))],
        "Prices": [e["price"] for e in entries],
        "selectedDogArray": [f"#model{n}" for n in range(len(entries))],
        "nextBtn": "#nextBtn", "backBtn": "#backBtn", "nextDirt": "#nextDirt",
        "beckDirt": "#beckDirt", "dogSelectionCanvas": "#dogCanvas", "menuCanvas": "#menuCanvas",
        "levelSelectionCanvas": "#lsCanvas", "lockSprite": "#lock", "LOADING": "#loading",
        "Play": "#play", "notCash": "#notCash", "successPannel": "#success",
        "unlockPlayerButton": "#buy", "DirtNextBack": "#dirtNextBack",
        "MainNextBack": "#mainNextBack", "coinText": "#showroomCoins", "ls_cointext": "#lsCoins",
        "PriceText": "#price", "Env": "#env", "DirtModeVehicle": desert,
        "MainCamera": "#camera"}}
