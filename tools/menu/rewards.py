"""The achievements panel (Achivements with its congratulation counter) and the video-reward
ladder panel (StoreScript, videos of reward kind 6)."""
from widgets import (GOLD, GREEN, GREY, VIDEO, at, bind, button, card_panel,
                     centred, coin_display, image, label, widget)

ACHIEVEMENTS = [("Finish base level 1", 200), ("Finish base level 2", 300),
                ("Own the livestock truck", 500), ("Finish base level 9", 1000),
                ("Own the off-road car", 500), ("Finish base level 14", 2000),
                ("Finish base level 19", 2000)]

# Videos to watch and coins paid, per ladder row.
LADDER = [(1, 100), (3, 500), (5, 1000), (10, 2500)]


def achievement_row(number, title, coins, y):
    claim = {**button("Claim", at((1, 0.5), (-20, 0), (230, 84), (1, 0.5)), "CLAIM",
                      [bind("Open", target="#congrats"),
                       bind(f"L{number}_Claim", target="#achievements")], GREEN,
                      caption_size=36),
             "id": f"claim{number}", "active": False}
    tick = {**widget("Tick", at((1, 0.5), (-95, 0), (80, 80), (1, 0.5)),
                     [image(GREEN, sprite="check", raycastTarget=False)]),
            "id": f"tick{number}", "active": False}
    return widget(f"Row{number}", centred((0, y), (1300, 96)),
                  [image([1, 1, 1, 0.08], cornerRadius=20)], [
                      label("Title", at((0, 0.5), (30, 0), (760, 90), (0, 0.5)), title, 40,
                            alignment="MiddleLeft"),
                      label("Coins", at((1, 0.5), (-300, 0), (240, 90), (1, 0.5)),
                            f"+{coins}", 40, color=GOLD, bold=True, alignment="MiddleRight"),
                      claim, tick])


def congratulation():
    counter = {"type": "MoneyCounterAuto", "fields": {
        "rewradMoneyText": ["#congratsAmount"], "numOfiteration": 20, "rate": 0.03,
        "coinsSource": "#congrats", "coinsCountSound": "coin"}}
    tick = {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.6}}
    return card_panel("Congratulation", (800, 460), "WELL DONE!", [
        {**label("Amount", centred((0, 20), (600, 120)), "0", 90, color=GOLD, bold=True),
         "id": "congratsAmount"},
        button("Ok", centred((0, -140), (300, 100)), "OK", [bind("Close", target="#congrats")],
               GREEN)], ident="congrats", components=[tick, counter])


def achievements_panel():
    rows = [achievement_row(i + 1, title, coins, 285 - 96 * i)
            for i, (title, coins) in enumerate(ACHIEVEMENTS)]
    wallet = {**label("Wallet", at((0.5, 0.5), (480, 400), (300, 80)), "0", 48, color=GOLD,
                      bold=True, alignment="MiddleRight"), "id": "achievementsWallet"}
    fields = {"TotalAmounts": "#achievementsWallet",
              "Claim": [f"#claim{i + 1}" for i in range(len(ACHIEVEMENTS))],
              "Tick": [f"#tick{i + 1}" for i in range(len(ACHIEVEMENTS))],
              "congurlationpanel": "#congrats"}
    return card_panel("Achievements", (1440, 960), "ACHIEVEMENTS",
                      rows + [wallet, button("Close", centred((0, -420), (300, 90)), "BACK",
                                             [bind("Close", target="#achievements")], GREY,
                                             caption_size=38), congratulation()],
                      ident="achievements",
                      components=[{"type": "Achivements", "fields": fields}])


def ladder_row(row, videos, coins, y):
    return widget(f"Row{row}", centred((0, y), (1200, 120)),
                  [image([1, 1, 1, 0.08], cornerRadius=20)], [
                      label("Text", at((0, 0.5), (30, 0), (420, 100), (0, 0.5)),
                            f"Watch {videos} video{'s' if videos > 1 else ''}", 42,
                            alignment="MiddleLeft"),
                      {**label("Progress", centred((-40, 0), (220, 100)), f"0 / {videos}", 42,
                               bold=True), "id": f"ladderProgress{row}"},
                      {**label("Reward", centred((190, 0), (220, 100)), str(coins), 42,
                               color=GOLD, bold=True), "id": f"ladderReward{row}"},
                      button("Watch", at((1, 0.5), (-20, 0), (260, 92), (1, 0.5)), "WATCH",
                             [bind("ShowRewardedAd", row, target="#ladder")], VIDEO,
                             caption_size=36)])


def ladder_panel():
    rows = [ladder_row(i, videos, coins, 220 - 140 * i) for i, (videos, coins) in enumerate(LADDER)]
    fields = {"numberOfvideo": [v for v, _ in LADDER], "reward": [c for _, c in LADDER],
              "watchvideoCount": [f"#ladderProgress{i}" for i in range(len(LADDER))],
              "rewardText": [f"#ladderReward{i}" for i in range(len(LADDER))],
              "money": "#ladderCoins", "cashtext": "#ladderCash"}
    cash = {**label("Cash", at((0.5, 0.5), (0, -330), (800, 60)), "", 34,
                    color=[1, 1, 1, 0.8]), "id": "ladderCash"}
    return card_panel("VideoLadder", (1360, 900), "FREE COINS", rows + [
        coin_display("Wallet", "ladderCoins", (0.5, 0.5), (470, 370)), cash,
        button("Close", centred((0, -390), (300, 90)), "BACK",
               [bind("Close", target="#ladder")], GREY, caption_size=38)],
        ident="ladder", components=[{"type": "StoreScript", "fields": fields}])
