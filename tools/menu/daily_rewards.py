"""The daily-reward calendar (DailyRewards, its seven prizes) and its panel in the main menu
(DailyRewardsInterface): the calendar view with a tile per day, the status line and the claim
or close control; the prize view with the coin count or the vehicle picture and the doubled-
prize video (reward kind 14).

The prizes match what MainMenuManager.Claim grants: coins, and on days 3, 5 and 7 a vehicle."""
from widgets import (GOLD, GREEN, GREY, VIDEO, WHITE, at, bind, button,
                     card_panel, centred, image, label, stretch, widget)

DOUBLE_PRIZE_VIDEO = 14  # reward kind of the doubled-prize video
VEHICLE_DAYS = {3: 5, 5: 4, 7: 12}  # day: vehicle number
COIN_DAYS = {1: 1000, 2: 2000, 4: 10000, 6: 25000}
DIM = [0.05, 0.06, 0.09, 0.6]
TILE = (190, 300)


def paint(body):
    """The first bright colour of a vehicle model: its paint."""
    for component in body.get("components", []):
        color = component.get("fields", {}).get("color")
        if component["type"] == "MeshRenderer" and color and max(color[:3]) > 0.4:
            return color
    for child in body.get("children", []):
        found = paint(child)
        if found:
            return found
    return None


def prizes(entries):
    """The calendar's Reward records, day 1 first; a vehicle day's amount is 0, so its tile
    shows the vehicle's name alone."""
    days = []
    for day in range(1, 8):
        if day in COIN_DAYS:
            coins = COIN_DAYS[day]
            days.append({"unit": "Coins", "reward": coins, "sprite": "coin",
                         "successMessage": f"{coins} coins for day {day}!"})
        else:
            title = entries[VEHICLE_DAYS[day]]["title"]
            days.append({"unit": title, "reward": 0, "sprite": "truck",
                         "successMessage": f"The {title} is yours! Find it in the showroom."})
    return days


def calendar(entries):
    """The calendar object; it survives scene loads, so a later arrival's copy removes
    itself. Its clock address and service switch come from the build settings."""
    return {"name": "DailyRewards", "components": [
        {"type": "DailyRewards", "fields": {"rewards": prizes(entries)}}]}


def tile(day, prize):
    """A day's tile. Child 1 is the tick of a claimed day; child 2 is the dimming cover, lifted
    from the day that can be claimed."""
    caption = prize["unit"] if prize["reward"] < 1 else str(prize["reward"])
    return {**widget(f"Day{day}", centred((0, 0), TILE),
                     [image([1, 1, 1, 0.1], cornerRadius=24),
                      {"type": "DailyRewardUI", "fields": {
                          "textDay": f"#dayText{day}", "textReward": f"#dayPrize{day}",
                          "hover": f"#dayHover{day}", "imageReward": f"#dayPicture{day}",
                          "colorClaim": GREEN, "colorUnclaimed": WHITE, "day": day,
                          "reward": prize}}], [
        widget("Face", stretch(), children=[
            {**label("Day", at((0.5, 1), (0, -16), (170, 56), (0.5, 1)), f"Day {day}", 40,
                     bold=True), "id": f"dayText{day}"},
            {**widget("Picture", centred((0, 10), (110, 110)),
                      [image(GOLD, sprite=prize["sprite"], raycastTarget=False)]),
             "id": f"dayPicture{day}"},
            {**label("Prize", at((0.5, 0), (0, 18), (180, 80), (0.5, 0)), caption,
                     34 if prize["reward"] < 1 else 40, color=GOLD, bold=True),
             "id": f"dayPrize{day}"}]),
        {**widget("Claimed", at((1, 0.5), (-6, 56), (56, 56), (1, 0.5)),
                  [image(GREEN, sprite="check", raycastTarget=False)], active=False),
         "id": f"dayHover{day}"},
        widget("Cover", stretch(), [image(DIM, cornerRadius=24, raycastTarget=False)])]),
        "id": f"day{day}"}


def calendar_view(days):
    tiles = widget("Tiles", at((0.5, 1), (0, 0), (1460, 340), (0.5, 1)), [
        {"type": "GridLayoutGroup", "fields": {
            "padding": [15, 20], "cellSize": list(TILE), "spacing": [14, 0], "columns": 7}}],
        [tile(day, prize) for day, prize in enumerate(days, start=1)])
    tiles["id"] = "dailyTiles"
    scroll = widget("Days", centred((0, 90), (1460, 340)), [
        image([1, 1, 1, 0.04], cornerRadius=28),
        {"type": "ScrollRect", "fields": {"content": "#dailyTiles"}}], [tiles])
    scroll["id"] = "dailyScroll"
    status = {**label("Status", centred((0, -160), (1400, 70)), "", 46, color=WHITE, bold=True),
              "id": "dailyStatus"}
    claim = {**button("Claim", centred((0, -300), (420, 120)), "CLAIM", [], GREEN),
             "id": "dailyClaim"}
    close = {**button("Close", centred((0, -300), (420, 120)), "CLOSE", [], GREY),
             "id": "dailyClose"}
    return {**widget("Calendar", stretch(), children=[scroll, status, claim, close]),
            "id": "dailyCalendar"}


def vehicle_picture(day, entry):
    """The vehicle of a vehicle day, side on in its paint, with its name."""
    node = widget(f"Vehicle{day}", centred((0, 50), (620, 240)),
                  [image([1, 1, 1, 0.08], cornerRadius=28)], [
                      widget("Picture", centred((0, 22), (230, 230)),
                             [image(paint(entry["body"]) or WHITE, sprite="truck",
                                    raycastTarget=False)]),
                      label("Name", at((0.5, 0), (0, 10), (600, 56), (0.5, 0)), entry["title"],
                            44, color=GOLD, bold=True)], active=False)
    node["id"] = f"vehicle{day}"
    return node


def coin_view():
    """The counted-up amount (MoneyCounterAuto) over a star that lights up half a second later
    (child 0), and the prize message."""
    counter = {"type": "MoneyCounterAuto", "fields": {
        "rewradMoneyText": ["#dailyAmount"], "numOfiteration": 20, "rate": 0.03,
        "coinsSource": "#dailyCoins", "coinsCountSound": "coin"}}
    tick = {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.6}}
    node = widget("Coins", centred((0, 70), (900, 200)), [tick, counter], [
        widget("Effect", centred((0, 0), (260, 260)),
               [image([1, 0.8, 0.2, 0.3], sprite="star", raycastTarget=False)], active=False),
        {**label("Amount", stretch(), "0", 130, color=GOLD, bold=True, outline=True),
         "id": "dailyAmount"},
        {**label("Statments", at((0.5, 0), (0, -20), (1300, 70), (0.5, 1)), "", 44),
         "id": "dailyStatments"}], active=False)
    node["id"] = "dailyCoins"
    return node


def prize_view(entries):
    double = {**button("Double", centred((0, -195), (560, 120)), "DOUBLE IT",
                       [bind("ShowRewardedAd", DOUBLE_PRIZE_VIDEO, target="#dailyPrize")],
                       VIDEO, note="watch a video"), "id": "dailyDouble", "active": False}
    children = [
        {**widget("Picture", centred((0, 260), (130, 130)),
                  [image(GOLD, sprite="coin", raycastTarget=False)]), "id": "dailyPicture"},
        coin_view(),
        *[vehicle_picture(day, entries[vehicle]) for day, vehicle in VEHICLE_DAYS.items()],
        {**label("Message", centred((0, -110), (1300, 70)), "", 44), "id": "dailyMessage"},
        double,
        {**button("Ok", centred((0, -360), (360, 110)), "OK", [], GREEN), "id": "dailyOk"}]
    node = widget("Prize", stretch(), [{"type": "AdPanel"}], children, active=False)
    node["id"] = "dailyPrize"
    return node


def daily_reward(entries):
    """The panel's holder, always on so that it hears the calendar; the panel itself starts
    hidden and opens once the calendar's clock is set."""
    days = prizes(entries)
    panel = card_panel("Panel", (1600, 920), "DAILY REWARD",
                       [calendar_view(days), prize_view(entries)], ident="dailyPanel",
                       active=True)
    fields = {
        "dailyRewardPanel": "#dailyPanel", "panelReward": "#dailyPrize",
        "paneldailyReward": "#dailyCalendar", "AllRewardParent": "#dailyCoins",
        "Jeep1": "#vehicle3", "jeep2": "#vehicle5", "jeep3": "#vehicle7",
        "Reward2x": "#dailyDouble", "textReward": "#dailyMessage",
        "Statments": "#dailyStatments", "buttonCloseReward": "#dailyOk",
        "buttonClaimGo": "#dailyClaim", "buttonCloseGo": "#dailyClose",
        "buttonClaim": "#dailyClaim", "buttonClose": "#dailyClose",
        "textTimeDue": "#dailyStatus", "dailyRewardsGroup": "#dailyTiles",
        "scrollRect": "#dailyScroll", "imageReward": "#dailyPicture",
        "dailyRewardsUI": [f"#day{day}" for day in range(1, 8)]}
    holder = widget("DailyReward", stretch(),
                    [{"type": "DailyRewardsInterface", "fields": fields}], [panel])
    holder["id"] = "dailyReward"
    return holder


def daily_reward_button():
    """The main menu's way back to the calendar, top left across from the wallet."""
    return button("DailyReward", at((0, 1), (40, -40), (420, 100), (0, 1)), "DAILY REWARD",
                  [bind("OpenCalendar", target="#dailyReward")], [0.85, 0.45, 0.1, 1],
                  caption_size=38, icon="star")
