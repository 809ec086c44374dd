/*
 * Assembles panels from nested objects: Overlay makes the root canvas, Area hangs anchored
 * rectangles below it, and Fill and Label put an image or text on one. TextButton combines these
 * into a finished control.
 */
#include "kits/video_panel_widgets.h"

#include "platform/layers.h"
#include "platform/world.h"

namespace ark::kit_widgets {

GameObject& Overlay(World& world, std::string name, int sorting_order) {
  GameObject& root = world.CreateObject(std::move(name));
  // Without a layer named "UI" the root stays on the layer it was created with.
  if (const int ui = Layers::NameToLayer("UI"); ui >= 0) root.SetLayer(ui);
  root.AddComponent<Canvas>().sortingOrder = sorting_order;
  world.SetSurvivesSceneLoad(root, true);
  return root;
}

GameObject& Area(GameObject& parent, std::string name, Vec2 anchor_min, Vec2 anchor_max) {
  GameObject& object = parent.world().CreateObject(std::move(name), &parent.transform());
  // Taken from the parent, so the root's layer carries down through nested areas.
  object.SetLayer(parent.layer());
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchor_min;
  rect.anchorMax = anchor_max;
  // No size beyond the anchors: 0.05 to 0.7 across covers exactly 65% of the parent's width.
  rect.sizeDelta = {0, 0};
  return object;
}

Image& Fill(GameObject& object, Color color) {
  Image& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

Text& Label(GameObject& object, std::string text, int font_size, TextAnchor alignment) {
  Text& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = font_size;
  label.color = {1, 1, 1, 1};
  label.alignment = alignment;
  return label;
}

Button& TextButton(GameObject& parent, std::string name, std::string caption, Vec2 anchor_min,
                   Vec2 anchor_max) {
  GameObject& object = Area(parent, std::move(name), anchor_min, anchor_max);
  Fill(object, {0.25f, 0.25f, 0.28f, 1}).cornerRadius = 12;
  Button& button = object.AddComponent<Button>();
  // The caption gets its own child, stretched over the whole button, while the background image
  // stays on the button's object.
  Label(Area(object, "Caption", {0, 0}, {1, 1}), std::move(caption), 40, TextAnchor::MiddleCenter);
  return button;
}

}  // namespace ark::kit_widgets
