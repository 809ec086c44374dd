/*
 * Sorts an object's components into one slot per widget kind in a single pass. What a component
 * class provides is tested once and kept as a bit mask in a table indexed by class, shared by all
 * calls, so later components of that class cost one lookup.
 */
#include "engine/ui/ui_parts.h"

#include <cstdint>
#include <vector>

#include "platform/game_object.h"

namespace ark {
namespace {

enum Part : std::uint16_t {
  kRect = 1 << 0,
  kCanvas = 1 << 1,
  kGroup = 1 << 2,
  kSlider = 1 << 3,
  kImage = 1 << 4,
  kText = 1 << 5,
  kButton = 1 << 6,
  kScroll = 1 << 7,
  kVertical = 1 << 8,
  kGrid = 1 << 9,
  // Marks an entry as filled in, which tells a class that provides nothing from one not yet
  // tested.
  kKnown = 1 << 15,
};

template <class T>
std::uint16_t PartIf(const Component& c, Part part) {
  return c.componentClass().Is<T>(c) ? part : 0;
}

// The parts a component's class provides, learned once per class.
std::uint16_t PartsOfClass(const Component& c) {
  static std::vector<std::uint16_t> by_class;
  const std::size_t index = c.componentClass().index();
  // The table grows before the reference below is taken, as growing may move its entries.
  if (by_class.size() <= index) by_class.resize(index + 1, 0);
  std::uint16_t& parts = by_class[index];
  if (!(parts & kKnown))
    parts = kKnown | PartIf<RectTransform>(c, kRect) | PartIf<Canvas>(c, kCanvas) |
            PartIf<CanvasGroup>(c, kGroup) | PartIf<Slider>(c, kSlider) | PartIf<Image>(c, kImage) |
            PartIf<Text>(c, kText) | PartIf<Button>(c, kButton) | PartIf<ScrollRect>(c, kScroll) |
            PartIf<VerticalLayoutGroup>(c, kVertical) | PartIf<GridLayoutGroup>(c, kGrid);
  return parts;
}

template <class T>
void Take(T*& slot, Component& c, std::uint16_t parts, Part part) {
  // The first component of a kind wins. The bit vouches for the type, which the static cast relies
  // on.
  if (!slot && (parts & part)) slot = static_cast<T*>(&c);
}

template <class T>
void DropDisabled(T*& slot) {
  if (slot && !slot->enabled()) slot = nullptr;
}

}  // namespace

WidgetParts PartsOf(const GameObject& object) {
  WidgetParts p;
  for (const auto& owned : object.components()) {
    Component& c = *owned;
    // A destroyed component may still be in the list; skipping it lets a later live one take the
    // slot.
    if (c.isDestroyed()) continue;
    const std::uint16_t parts = PartsOfClass(c);
    if (parts == kKnown) continue;
    Take(p.rect, c, parts, kRect);
    Take(p.canvas, c, parts, kCanvas);
    Take(p.group, c, parts, kGroup);
    Take(p.slider, c, parts, kSlider);
    Take(p.image, c, parts, kImage);
    Take(p.text, c, parts, kText);
    Take(p.button, c, parts, kButton);
    Take(p.scroll, c, parts, kScroll);
    Take(p.vertical, c, parts, kVertical);
    Take(p.grid, c, parts, kGrid);
  }
  // Done after the loop, so a disabled first component leaves its slot empty instead of giving way
  // to a second one.
  DropDisabled(p.canvas);
  DropDisabled(p.group);
  DropDisabled(p.slider);
  DropDisabled(p.image);
  DropDisabled(p.text);
  DropDisabled(p.button);
  DropDisabled(p.scroll);
  DropDisabled(p.vertical);
  DropDisabled(p.grid);
  return p;
}

}  // namespace ark
