/*
 * Registers the text component's fields and its two enums with the registry, each under a string
 * name equal to the member's own; no text is laid out or drawn here.
 */
#include "platform/text.h"

#include "platform/registry.h"

namespace ark {

ARK_REGISTER_COMPONENT(Text, {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("color", &Text::color);
  t.Enum("alignment", &Text::alignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "LowerLeft", "LowerCenter", "LowerRight"});
  t.Enum("fontStyle", &Text::fontStyle, {"Normal", "Bold"});
  t.Field("wrap", &Text::wrap);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("outline", &Text::outline);
  t.Field("raycastTarget", &Text::raycastTarget);
})

}  // namespace ark
