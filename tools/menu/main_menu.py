"""The main menu canvas: the title, the wallet, the menu's buttons and its panels (mode choice,
environments, settings, quit dialog, achievements, video ladder, reward message, daily reward)."""
from daily_rewards import daily_reward_button
from widgets import (BLUE, GOLD, GREEN, GREY, MENU, ORANGE, RED, SKY, VIDEO,
                     WHITE, at, bind, button, canvas_root, card_panel, centred, close_button,
                     coin_display, image, label, lock_overlay, mark, menu_bind, panel_component,
                     plain_button, stretch, widget)

LS = "#lsCanvas"  # the level-selection canvas with LevelSelecionHandler


def menu_buttons():
    """The main menu's controls; switched on once the privacy consent is given."""
    big = [("Play", "PLAY", [menu_bind("PlayButtonClick")], GREEN),
           ("Settings", "SETTINGS", [menu_bind("ShowSettingsPanel")], BLUE),
           ("Achievements", "ACHIEVEMENTS", [bind("Open", target="#achievements")], ORANGE),
           ("VideoLadder", "FREE COINS", [bind("Open", target="#ladder")], VIDEO)]
    small = [("MoreGames", "MORE GAMES", [menu_bind("MoreGamesEvent")]),
             ("RateUs", "RATE US", [menu_bind("RateUsButtonEvent")]),
             ("Privacy", "PRIVACY", [menu_bind("Event_Privacy"), bind("Open", target="#privacy")]),
             ("Quit", "QUIT", [menu_bind("QuitBtnEvent")])]
    children = [button(name, centred((0, 170 - 140 * i), (620, 120)), caption, bindings, color)
                for i, (name, caption, bindings, color) in enumerate(big)]
    children += [button(name, at((0.5, 0), (-690 + 460 * i, 50), (420, 96), (0.5, 0)), caption,
                        bindings, GREY, caption_size=38)
                 for i, (name, caption, bindings) in enumerate(small)]
    children.append(daily_reward_button())
    node = widget("Buttons", stretch(), children=children, active=False)
    node["id"] = "menuButtons"
    return node


def mode_selection():
    return card_panel("ModeSelection", (1100, 620), "CHOOSE A MODE", [
        button("Free", centred((-250, 20), (440, 220)), "FREE ROAM",
               [menu_bind("FreeMode")], GREEN, note="500 coins a task"),
        button("Challenge", centred((250, 20), (440, 220)), "CHALLENGE",
               [bind("UnlockModes", target=LS), menu_bind("ShowModeSelection")], ORANGE,
               note="46 levels, 3 worlds"),
        close_button("#modeSelection", (0, -220))], ident="modeSelection")


def environment(name, ident, caption, note, bindings, color, locked):
    """An environment control; a locked one carries its lock overlay as child 0."""
    parts = [lock_overlay()] if locked else []
    parts += [label("Label", {**stretch(), "anchoredPosition": [0, 20], "sizeDelta": [0, -40]},
                    caption, 48, bold=True),
              label("Note", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                             "anchoredPosition": [0, 16], "sizeDelta": [0, 40]}, note, 30,
                    color=[1, 1, 1, 0.85])]
    node = plain_button(name, centred(*placement_of(name)), bindings, color, parts)
    node["id"] = ident
    return node


def placement_of(name):
    column = {"Free": -495, "Base": -165, "Snow": 165, "Desert": 495}[name]
    return (column, 10), (310, 300)


def environments():
    """Free roam, then the worlds: base, snow (skips the showroom) and desert; snow and desert
    start locked."""
    return card_panel("Modes", (1440, 640), "CHOOSE A WORLD", [
        environment("Free", "freeRoam", "FREE ROAM", "500 coins a task",
                    [menu_bind("FreeMode")], BLUE, False),
        environment("Base", "envBase", "FARMLAND", "levels 1-26",
                    [menu_bind("ChallangeMode", 0)], GREEN, False),
        environment("Snow", "envSnow", "SNOW", "needs base level 21",
                    [menu_bind("ChallangeMode", 1), bind("ShowChosenLevels", target=LS)],
                    [0.45, 0.65, 0.9, 1], True),
        environment("Desert", "envDesert", "DESERT", "needs base level 11",
                    [menu_bind("ChallangeMode", 2)], [0.85, 0.62, 0.3, 1], True),
        close_button("#modes", (0, -230))], ident="modes")


def row_title(name, title, y):
    """A settings row's title, from 40 inside the card's left edge to the row's first control."""
    return label(name, centred((-537, y), (286, 100)), title, 44, bold=True,
                 alignment="MiddleLeft")


def option_row(title, y, options, op, marks, width=270):
    """A title and a button per option, from the same left edge whatever their width."""
    row = [row_title(f"{title}Title", title, y)]
    for i, ((caption, value), ident) in enumerate(zip(options, marks)):
        name = f"{title}{caption.title().replace(' ', '')}"
        row.append(plain_button(name, centred((-375 + width // 2 + (width + 30) * i, y),
                                              (width, 100)),
                                [menu_bind(op, value)], GREY,
                                [label("Label", stretch(), caption.upper(), 38, bold=True),
                                 mark(ident, False)]))
    return row


def volume_row(y):
    slider = widget("Volume", centred((60, y), (440, 40)), [
        image([0.2, 0.22, 0.28, 1], cornerRadius=20),
        {"type": "Slider", "fields": {"value": 1, "fillRect": "#volumeFill",
                                      "handleRect": "#volumeHandle",
                                      "onValueChanged": [menu_bind("SettingVolume")]}}], [
        {**widget("Fill", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                  [image(GOLD, cornerRadius=20, raycastTarget=False)]), "id": "volumeFill"},
        {**widget("Handle", centred((0, 0), (56, 56)),
                  [image(WHITE, sprite="circle", raycastTarget=False)]), "id": "volumeHandle"}])
    slider["id"] = "volume"
    step = [{"type": "VolumeStep", "fields": {"slider": "#volume"}}]

    def nudge(name, caption, x, delta):
        return plain_button(name, centred((x, y), (110, 100)),
                            [bind("Step", delta, target="#settings", component="VolumeStep")],
                            GREY, [label("Label", stretch(), caption, 56, bold=True)])

    mute = {**button("Mute", centred((540, y), (200, 100)), "MUTE", [menu_bind("MuteEvent")],
                     RED, caption_size=36), "id": "soundOff"}
    unmute = {**button("Unmute", centred((540, y), (200, 100)), "SOUND ON",
                       [menu_bind("UnMuteEvent")], GREEN, caption_size=32), "id": "soundOn",
              "active": False}
    return step, [row_title("VolumeTitle", "Volume", y),
                  nudge("Quieter", "-", -240, -0.1), slider, nudge("Louder", "+", 360, 0.1),
                  mute, unmute]


def settings():
    step, volume = volume_row(-170)
    children = option_row("Quality", 230, [("Low", 1), ("Medium", 3), ("High", 6)],
                          "SetGraphicQuality", ["lMark", "mMark", "hMark"])
    children += option_row("Controls", 100, [("Arrows", 0), ("Wheel", 1), ("Tilt", 2)],
                           "SetControlls", ["arrowMark", "wheelMark", "tiltMark"])
    children += option_row("Minimap", -30, [("Turning", 0), ("North up", 1)],
                           "SetMinimapNorthUp", ["turningMark", "northUpMark"], width=420)
    children += volume
    children.append(close_button(MENU, (0, -320), "DONE", op="BackfromSettingPannel"))
    panel = card_panel("Settings", (1440, 880), "SETTINGS", children, ident="settings",
                       back=[menu_bind("BackfromSettingPannel")], components=step)
    return panel


def quit_dialog():
    return card_panel("ExitDialog", (900, 460), "LEAVE THE GAME?", [
        button("Yes", centred((-200, -60), (320, 120)), "YES", [menu_bind("Yes")], RED),
        button("No", centred((200, -60), (320, 120)), "NO", [menu_bind("No")], GREEN)],
        ident="exitDialog", back=[menu_bind("No")])


def reward_message():
    node = widget("Rewarded", at((0.5, 1), (0, -150), (1000, 110), (0.5, 1)),
                  [image(GREEN, cornerRadius=28)],
                  [label("Text", stretch(), "", 44, bold=True)], active=False)
    node["id"] = "rewarded"
    return node


def menu_canvas(achievements_panel, ladder_panel, daily_reward):
    background = widget("Background", stretch(),
                        [image(SKY, sprite="gradient", raycastTarget=False)])
    title = label("Title", at((0.5, 1), (0, -70), (1400, 170), (0.5, 1)), "ARK HAULER", 150,
                  color=WHITE, bold=True, outline=True)
    subtitle = label("Subtitle", at((0.5, 1), (0, -235), (1400, 60), (0.5, 1)),
                     "Animals to their new homes", 44, color=[1, 1, 1, 0.9], outline=True)
    children = [background, title, subtitle, coin_display("Wallet", "menuCoins"), menu_buttons(),
                mode_selection(), environments(), settings(), quit_dialog(), achievements_panel,
                ladder_panel, reward_message(), daily_reward]
    return canvas_root("MenuCanvas", 0, children, ident="menuCanvas",
                       components=[panel_component([menu_bind("QuitBtnEvent")])])


def main_menu_manager():
    return {"type": "MainMenuManager", "fields": {
        "soundOn": "#soundOn", "soundOff": "#soundOff", "ExitDialog": "#exitDialog",
        "settingPannel": "#settings", "Modes": "#modes", "rewarded": "#rewarded",
        "volume_value": "#volume", "CoinText": "#menuCoins", "lMark": "#lMark",
        "MMark": "#mMark", "HMark": "#hMark", "arrow": "#arrowMark", "stering": "#wheelMark",
        "tild": "#tiltMark", "turningMark": "#turningMark", "northUpMark": "#northUpMark",
        "ModeSelection": "#modeSelection"}}
