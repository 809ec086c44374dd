#pragma once
// The widget parts of one object, found in one pass over its components: what the layout asks
// of every object of a canvas, several times over.

#include "platform/button.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ark {

/// The first component of each kind on an object, as GetComponent finds it; except for the
/// RectTransform, one that is disabled counts as none.
struct WidgetParts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Slider* slider = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  ScrollRect* scroll = nullptr;
  VerticalLayoutGroup* vertical = nullptr;
  GridLayoutGroup* grid = nullptr;
};

WidgetParts PartsOf(const GameObject& object);

}  // namespace ark
