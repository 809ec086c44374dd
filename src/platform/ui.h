#pragma once
// Interface widgets on screen canvases.
//
// Sections: Rect and RectTransform (placement), Canvas (scaling from a reference resolution),
// Image, Slider, CanvasGroup, ScrollRect, layout groups. Text is in platform/text.h, Button in
// platform/button.h.
//
// Canvas units: a canvas measures its reference resolution (1920 x 1080 by default), widened or
// heightened to the screen's shape. Coordinates have their origin at the bottom-left, +x right,
// +y up; pointer positions (platform/input.h) are screen pixels oriented the same way.
// Order: canvases by `sortingOrder`, then in creation order; inside a canvas, a parent before
// its children and earlier siblings before later ones. What is drawn last is on top, and a
// press goes to the topmost target under the pointer.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/operation_binding.h"

namespace ark {

struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// Placement of a widget inside its parent's rectangle. The anchors are fractions of the
/// parent's rectangle; the widget's size is the anchors' span plus `sizeDelta`, and its pivot
/// sits `anchoredPosition` away from the anchors' point under the pivot. The object's local
/// scale (x, y) scales the widget and its children about the pivot.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  ///< [Units: canvas units]
  Vec2 sizeDelta{100, 100};     ///< [Units: canvas units]

  /// Where the last layout put it, in screen pixels; empty before the first layout.
  const Rect& screenRect() const { return screen_rect_; }
  void SetScreenRect(const Rect& rect) { screen_rect_ = rect; }

 private:
  Rect screen_rect_;
};

/// Root of a tree of widgets, scaled so that its reference resolution fits the screen: the
/// scale is the geometric blend of width ratio and height ratio, weighted by
/// `matchWidthOrHeight` (0 = keep the reference width, 1 = keep the reference height).
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};  ///< [Units: canvas units] [Limit: > 0]
  float matchWidthOrHeight = 0.5f;       ///< [Limit: 0..1]
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
  /// Screen pixels per canvas unit at the last layout.
  float scaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float scale) { scale_factor_ = scale; }

 private:
  float scale_factor_ = 1;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A coloured rectangle, rounded rectangle, generated sprite or camera texture.
class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Generated sprites: "circle", "ring", "star", "arrow" (pointing up), "check", "cross",
  /// "triangle", "coin", "lock", "truck", "gradient"; empty = plain.
  std::string sprite;
  /// Shows the target texture of the camera with this name instead (the minimap).
  std::string texture;
  float cornerRadius = 0;  ///< rounded corners of a plain image [Units: canvas units]
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  ///< shown part of a Filled image [Limit: 0..1]
  /// Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
  /// top. Radial360: 0 from the bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool raycastTarget = true;  ///< receives presses (and blocks what lies under it)
};

/// A value between `minValue` and `maxValue`, dragged along its width. It places `fillRect`
/// (anchored from the left edge to the value) and `handleRect` (at the value).
class Slider : public Component {
 public:
  float value = 0;  ///< writing it does not notify; SetValue does
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  /// Called when the value changes; operations that take a float receive the new value.
  std::vector<OperationBinding> onValueChanged;

  /// Clamps to the range; when that changes the value, onValueChanged runs.
  void SetValue(float new_value);
  float normalizedValue() const;
  void SetNormalizedValue(float fraction) { SetValue(Lerp(minValue, maxValue, fraction)); }
};

/// Fades and gates a whole subtree: `alpha` multiplies the opacity of everything under it. A
/// fully transparent group still receives presses unless `blocksRaycasts` is off.
class CanvasGroup : public Component {
 public:
  float alpha = 1;  ///< [Limit: 0..1]
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// Scrolls its `content` vertically inside its own rectangle, clipping what lies outside.
class ScrollRect : public Component {
 public:
  Handle<RectTransform> content;
  /// 1 shows the top of the content, 0 its bottom.
  float verticalNormalizedPosition = 1;
  bool clip = true;
  float scrollSensitivity = 40;  ///< canvas units per wheel step
};

/// Stacks its active children from the top.
class VerticalLayoutGroup : public Component {
 public:
  Vec2 padding{0, 0};  ///< x: left and right, y: top and bottom [Units: canvas units]
  float spacing = 0;
  bool controlChildWidth = true;  ///< children take the group's inner width
  bool fitContentHeight = false;  ///< the group's height becomes that of its stack
};

/// Places its active children in cells from the top-left, row by row.
class GridLayoutGroup : public Component {
 public:
  Vec2 padding{0, 0};
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int columns = 0;  ///< 0 = as many as fit the width
  bool fitContentHeight = false;
};

}  // namespace ark
