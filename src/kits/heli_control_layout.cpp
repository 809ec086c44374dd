/*
 * Builds a round on-screen button with a caption under a given panel. ControlButton creates the
 * button object and a child for its label, positions both through Place and returns the Button
 * component.
 */
#include "kits/heli_control_layout.h"

#include "platform/game_object.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark::heli {
namespace {

constexpr float kButtonSize = 150;  // [canvas units]

RectTransform& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rect = object.AddComponent<RectTransform>();
  // Both anchors share one point, so sizeDelta is the full size and not an addition to the
  // parent's.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

}  // namespace

Button& ControlButton(World& world, Transform& panel, std::string name, std::string label,
                      Vec2 anchor, Vec2 position) {
  GameObject& object = world.CreateObject(std::move(name), &panel);
  Place(object, anchor, position, {kButtonSize, kButtonSize});
  auto& image = object.AddComponent<Image>();
  image.sprite = "circle";
  image.color = {1, 1, 1, 0.55f};
  Button& button = object.AddComponent<Button>();

  GameObject& caption = world.CreateObject("Label", &object.transform());
  RectTransform& rect = Place(caption, {0, 0}, {0, 0}, {0, 0});
  // Place joined the anchors at one corner; spreading them with a zero size makes the label fill
  // the button.
  rect.anchorMax = {1, 1};
  auto& text = caption.AddComponent<Text>();
  text.text = std::move(label);
  text.alignment = TextAnchor::MiddleCenter;
  text.fontStyle = FontStyle::Bold;
  return button;
}

}  // namespace ark::heli
