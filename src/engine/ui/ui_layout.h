#pragma once
// Lays out every canvas for a screen size: places each widget in screen pixels (stored in its
// RectTransform) and lists the drawable and pressable ones in drawing order. Needs no GL, so
// headless runs lay out and hit-test the same way a window does.

#include <vector>

#include "platform/button.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ark {

class GameObject;
class World;

struct UiElement {
  GameObject* object = nullptr;
  Rect rect;         // screen pixels
  Rect clip;         // what lies outside is hidden and cannot be pressed
  Vec2 scale{1, 1};  // screen pixels per canvas unit here
  float alpha = 1;   // product of the canvas groups above
  bool interactable = true;
  bool blocksRaycasts = true;
  const Image* image = nullptr;
  const Text* text = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
};

struct UiFrame {
  Vec2 screen{0, 0};
  std::vector<UiElement> elements;  // drawing order: last is on top
};

/// Lays out every active canvas of `world` for a screen of `screen` pixels into `frame`; true
/// when placing the parts of a slider moved them (the layout's only write to what it reads).
bool LayoutInterface(const World& world, Vec2 screen, UiFrame& frame);

/// Places `rect` again in `frame` after a change of its placement fields alone, when nothing
/// else depends on it: a leaf at scale 1 that no layout group, scroll view or slider places,
/// under a placed parent, drawn or pressed. False, with nothing changed, for any other; the
/// whole interface must then be laid out.
bool RelayoutLeaf(RectTransform& rect, UiFrame& frame);

}  // namespace ark
