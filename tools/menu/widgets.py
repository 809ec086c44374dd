"""Widget builders shared by the menu's canvases: the gameplay HUD's look (its colours, cards,
buttons and labels) plus the few pieces only the menu has."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "gameplay"))
from hud import (  # noqa: E402,F401
    BLUE, CARD, GOLD, GREEN, GREY, ORANGE, RED, SHADE, SKY, VIDEO, WHITE, at, bind, button,
    centred, image, label, stretch, text, widget)

MENU = "#menu"  # the object holding MainMenuManager, DogSelectionManager and MenuFocus
LOCKED = [0.05, 0.06, 0.09, 0.78]


def menu_bind(op, arg=None, component=None, target=MENU):
    return bind(op, arg, target=target, component=component)


def panel_component(back=None):
    """Marks a panel for keyboard focus; Escape runs `back` (closes the panel when None)."""
    return {"type": "MenuPanel", "fields": {"back": back or []}}


def canvas_root(name, order, children, ident=None, components=(), active=True):
    root = {"name": name, "layer": "UI", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"matchWidthOrHeight": 0.5, "sortingOrder": order}}]
        + list(components), "children": children}
    if ident:
        root["id"] = ident
    if not active:
        root["active"] = False
    return root


def card_panel(name, size, title, children, ident=None, back=None, title_color=GOLD,
               active=False, components=(), card_color=CARD):
    """A full-screen panel that dims what lies behind a centred card; `children` are placed
    relative to the screen centre."""
    width, height = size
    card = widget("Card", centred((0, 0), size), [image(card_color, cornerRadius=36)])
    heading = label("Title", centred((0, height / 2 - 70), (width - 80, 90)), title, 64,
                    color=title_color, bold=True)
    panel = widget(name, stretch(), [image(SHADE), panel_component(back)] + list(components),
                   [card, heading] + list(children), active=active)
    if ident:
        panel["id"] = ident
    return panel


def close_button(target, position, caption="BACK", op="Close", color=GREY):
    return button("Close", centred(position, (300, 100)), caption, [bind(op, target=target)],
                  color, caption_size=40)


def coin_display(name, ident, anchor=(1, 1), position=(-40, -40)):
    """A coin icon and the wallet figure in a dark pill."""
    pill = widget(name, at(anchor, position, (360, 100), anchor),
                  [image([0.05, 0.06, 0.09, 0.75], cornerRadius=50)], [
                      widget("Icon", at((0, 0.5), (24, 0), (64, 64), (0, 0.5)),
                             [image(GOLD, sprite="coin", raycastTarget=False)]),
                      {**label("Coins", {**stretch(), "anchoredPosition": [40, 0],
                                         "sizeDelta": [-110, 0]}, "0", 50, color=GOLD,
                               bold=True, alignment="MiddleRight"), "id": ident}])
    return pill


def mark(ident, active):
    """The tick on a chosen settings option."""
    node = widget("Mark", at((1, 1), (-10, -10), (56, 56), (1, 1)),
                  [image(GOLD, sprite="check", raycastTarget=False)], active=active)
    node["id"] = ident
    return node


def lock_overlay(size_inset=0):
    """Covers a locked control: takes its presses (a click only) and shows a lock."""
    return widget("Lock", {**stretch(), "sizeDelta": [size_inset, size_inset]},
                  [image(LOCKED, cornerRadius=24),
                   {"type": "Button", "fields": {"onClick": [menu_bind("ButtonSound")]}}],
                  [widget("Icon", at((0.5, 1), (0, -24), (72, 72), (0.5, 1)),
                          [image(WHITE, sprite="lock", raycastTarget=False)])])


def plain_button(name, placement, bindings, color, children, interactable=True, enabled=True):
    fields = {"onClick": bindings}
    if not interactable:
        fields["interactable"] = False
    node = widget(name, placement, [image(color, cornerRadius=24),
                                    {"type": "Button", "fields": fields}], children)
    if not enabled:
        node["components"][-1]["enabled"] = False
    return node
