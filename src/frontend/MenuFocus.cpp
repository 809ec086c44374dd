/*
 * Works out keyboard focus afresh each frame instead of keeping a list of panels or controls.
 * Update finds the topmost enabled panel, collects its usable buttons, drops a focus that is no
 * longer among them, and only then handles the arrows and the confirm keys. Focus and Unfocus work
 * as a pair: the first saves a button's scale and colour before changing them, the second puts
 * them back. So at most one button is highlighted at a time.
 */
#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "frontend/MenuPanel.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {

namespace {

constexpr float kLighten = 0.35f;  // share of white mixed into the focused control's colour

// Pairs a key with a unit step in screen space, where y grows upwards.
struct Direction {
  Key key;
  Vec2 step;
};

constexpr Direction kDirections[] = {
    {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};

// An object without a canvas above it counts as order 0.
int SortingOrder(const GameObject& object) {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

Vec2 Centre(const Button& button) {
  const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vec2{0, 0};
}

// True when an active control lies inside `button` (a lock overlay standing in for it).
bool Covered(const Button& button) {
  // The button itself is left out of the test, since an active button would otherwise count as
  // covering itself.
  for (const Button* inner : button.gameObject().GetComponentsInChildren<Button>())
    if (inner != &button && inner->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

void MenuFocus::Update() {
  const Input& keys = input();
  MenuPanel* panel = TopmostPanel();
  if (!panel) {
    Unfocus();
    return;
  }
  // Escape is handled before the other keys and ends the frame's work. The highlight is removed
  // first, because going back may close the panel that holds the button.
  if (keys.GetKeyDown(Key::Escape)) {
    Unfocus();
    panel->GoBack();
    return;
  }
  const std::vector<Button*> controls = Controls(*panel);
  // The focused button may have been disabled, covered by a lock or left behind on another panel
  // since the last frame.
  if (focused_ && std::find(controls.begin(), controls.end(), focused_.get()) == controls.end())
    Unfocus();
  for (const Direction& direction : kDirections)
    if (keys.GetKeyDown(direction.key)) Move(direction.step, controls);
  if (!keys.GetKeyDown(Key::Enter) && !keys.GetKeyDown(Key::Space)) return;
  // With nothing focused, the first confirm key only highlights the first control; a second one is
  // needed to press it.
  if (!focused_) {
    Focus(controls.empty() ? nullptr : controls.front());
  } else {
    Button* pressed = focused_.get();
    // Unfocus clears the handle, so the pointer is taken beforehand. The button gets its normal
    // look back before its action runs, and nothing is focused afterwards.
    Unfocus();
    pressed->Press();
  }
}

// Without this the button would keep its highlight while no Update runs to remove it.
void MenuFocus::OnDisable() {
  Unfocus();
}

MenuPanel* MenuFocus::TopmostPanel() const {
  // Later in the tree is drawn later, so on top within the same canvas order.
  MenuPanel* top = nullptr;
  int top_order = 0;
  for (MenuPanel* panel : world().FindObjectsOfType<MenuPanel>()) {
    if (!panel->isActiveAndEnabled()) continue;
    const int order = SortingOrder(panel->gameObject());
    // Accepting equal orders lets the later panel win: with orders 0, 5, 5, 3 the third panel is
    // chosen.
    if (!top || order >= top_order) {
      top = panel;
      top_order = order;
    }
  }
  return top;
}

std::vector<Button*> MenuFocus::Controls(const MenuPanel& panel) const {
  std::vector<Button*> controls;
  for (Button* button : panel.gameObject().GetComponentsInChildren<Button>()) {
    if (!button->isActiveAndEnabled() || !button->interactable || Covered(*button)) continue;
    // Leaves out buttons that belong to another panel nested inside this one.
    if (button->gameObject().GetComponentInParent<MenuPanel>() != &panel) continue;
    controls.push_back(button);
  }
  return controls;
}

// Without a focus, any arrow key selects the first control, whatever its direction.
void MenuFocus::Move(Vec2 direction, const std::vector<Button*>& controls) {
  if (controls.empty()) return;
  Button* from = focused_.get();
  Focus(from ? Neighbour(controls, *from, direction) : controls.front());
}

Button* MenuFocus::Neighbour(const std::vector<Button*>& controls, Button& from,
                             Vec2 direction) const {
  // The nearest control ahead, lateral offsets counting double; without one, the focus stays.
  const Vec2 origin = Centre(from);
  Button* best = nullptr;
  float best_score = 0;
  for (Button* candidate : controls) {
    if (candidate == &from) continue;
    const Vec2 offset = Centre(*candidate) - origin;
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    // Skips controls behind or level with the current one; the margin of 1 also drops those that
    // are barely ahead.
    if (ahead <= 1) continue;
    const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
    // Going right from (100, 100), a control at (200, 100) scores 100, while one at (160, 130)
    // scores 60 + 2 * 30 = 120, so the straight one wins although it is farther ahead.
    const float score = ahead + 2 * aside;
    if (!best || score < best_score) {
      best = candidate;
      best_score = score;
    }
  }
  return best ? best : &from;
}

void MenuFocus::Focus(Button* button) {
  // Focusing the same button twice would save the enlarged scale as the original and enlarge it
  // again.
  if (button == focused_.get()) return;
  Unfocus();
  if (!button) return;
  focused_ = button;
  Transform& place = button->transform();
  focused_scale_ = place.localScale();
  place.SetLocalScale(focused_scale_ * kFocusScale);
  if (Image* image = button->gameObject().GetComponent<Image>()) {
    focused_color_ = image->color;
    // Moves each channel 35% of the way to white, so 0.2 becomes 0.48 and 1 stays 1. Alpha is
    // kept.
    image->color = Color{focused_color_.r + (1 - focused_color_.r) * kLighten,
                         focused_color_.g + (1 - focused_color_.g) * kLighten,
                         focused_color_.b + (1 - focused_color_.b) * kLighten, focused_color_.a};
  }
}

// The handle is cleared even if the button no longer exists; in that case there is no look to
// restore.
void MenuFocus::Unfocus() {
  Button* button = focused_.get();
  focused_ = nullptr;
  if (!button) return;
  button->transform().SetLocalScale(focused_scale_);
  if (Image* image = button->gameObject().GetComponent<Image>()) image->color = focused_color_;
}

ARK_REGISTER_COMPONENT(MenuFocus, {})

}  // namespace ark
