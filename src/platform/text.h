#pragma once
// A block of interface text, drawn by the interface widgets in the rectangle of its
// RectTransform (platform/ui.h). Headless runs and scenario scripts read `text` directly.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold };

class Text : public Component {
 public:
  std::string text;   ///< UTF-8; "\n" starts a new line
  int fontSize = 36;  ///< line height in canvas units [Limit: > 0]
  Color color{0.12f, 0.12f, 0.14f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true;            ///< break lines at the rectangle's width; false lets them overflow
  float lineSpacing = 1;       ///< multiple of the line height
  bool outline = false;        ///< dark edge around the letters, for text over pictures
  bool raycastTarget = false;  ///< true makes the text block presses to what lies under it
};

}  // namespace ark
