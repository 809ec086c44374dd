/*
 * Walks the object tree of each root canvas from the top down and turns anchors, layout groups,
 * scrolling and scale into pixel rectangles. Each is stored in its RectTransform and, for objects
 * that draw or take presses, added to the frame. Clip, scale, alpha and press flags go down in a
 * Context passed by value, so one branch cannot affect its siblings. Parents come before children
 * because children are placed inside the parent's finished rectangle. RelayoutLeaf repeats just
 * the anchoring step for one element of a frame already laid out.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_parts.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

struct Context {
  Rect clip;
  Vec2 scale{1, 1};
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  const ScrollRect* scroll = nullptr;  // the parent's, when it scrolls its children
};

// Disjoint rectangles give an empty one rather than one turned inside out: 0..10 and 20..30 become
// 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

// Children's test for handing out cells must select the same objects in the same order, or cells
// would go to the wrong child.
std::vector<RectTransform*> LaidOutChildren(const GameObject& object) {
  std::vector<RectTransform*> children;
  for (Transform* child : object.transform().children())
    if (child->gameObject().activeSelf())
      if (auto* rt = PartsOf(child->gameObject()).rect) children.push_back(rt);
  return children;
}

// One spacing is added to the width because n cells have only n - 1 gaps: 320 units with cells of
// 100 and gaps of 10 hold 330 / 110 = 3 columns. The result is at least 1, so callers can divide
// by it.
int GridColumns(const GridLayoutGroup& grid, float inner_width_units) {
  if (grid.columns > 0) return grid.columns;
  const float step = grid.cellSize.x + grid.spacing.x;
  return std::max(
      1, step > 0 ? static_cast<int>(std::floor((inner_width_units + grid.spacing.x) / step)) : 1);
}

// Height the object's layout group needs, in canvas units; negative when it does not fit
// its height to its content.
float FittedHeight(const GameObject& object, const WidgetParts& parts, float width_units) {
  if (auto* v = parts.vertical; v && v->fitContentHeight) {
    const auto children = LaidOutChildren(object);
    // Padding counts at both ends and spacing only between children: padding 10, heights 30 and 50
    // and spacing 5 need 20 + 80 + 5 = 105.
    float height = 2 * v->padding.y;
    for (const RectTransform* c : children) height += c->sizeDelta.y;
    if (children.size() > 1) height += v->spacing * static_cast<float>(children.size() - 1);
    return height;
  }
  if (auto* g = parts.grid; g && g->fitContentHeight) {
    const int count = static_cast<int>(LaidOutChildren(object).size());
    const int columns = GridColumns(*g, width_units - 2 * g->padding.x);
    // Rounds up: 7 children in 3 columns take 3 rows. No children give 0 rows, and the max below
    // keeps the spacing from turning negative.
    const int rows = (count + columns - 1) / columns;
    return 2 * g->padding.y + static_cast<float>(rows) * g->cellSize.y +
           static_cast<float>(std::max(rows - 1, 0)) * g->spacing.y;
  }
  return -1;
}

// The anchors are fractions of the parent in pixels, while sizeDelta and anchoredPosition are
// canvas units and need the scale. With a parent 400 wide, anchors and pivot at 0.5, sizeDelta
// 100, position 10 and scale 2, the pivot lands at 220 and the rectangle spans 120..320.
Rect Anchored(const RectTransform& rt, const Rect& parent, Vec2 scale, float fitted_height_units) {
  const Vec2 anchor_min = parent.min + parent.size() * rt.anchorMin;
  const Vec2 anchor_max = parent.min + parent.size() * rt.anchorMax;
  Vec2 size = anchor_max - anchor_min + rt.sizeDelta * scale;
  // Zero is a valid fitted height, which is why a negative value stands for none.
  if (fitted_height_units >= 0) size.y = fitted_height_units * scale.y;
  const Vec2 pivot_at = glm::mix(anchor_min, anchor_max, rt.pivot) + rt.anchoredPosition * scale;
  const Vec2 min = pivot_at - size * rt.pivot;
  return {min, min + glm::max(size, Vec2(0))};
}

// How far the content of a scroll view is pushed up, in pixels.
float ScrollOffset(const ScrollRect& scroll, float content_height) {
  // The view is the scroll object's own rectangle, stored just before its children are visited.
  const auto* viewport = PartsOf(scroll.gameObject()).rect;
  const float view_height = viewport ? viewport->screenRect().size().y : 0;
  // Position 1 shows the top and 0 the bottom. Content of 900 in a view of 300 at 0.25 moves up by
  // 600 * 0.75 = 450; content that fits does not move.
  return std::max(content_height - view_height, 0.0f) *
         (1 - Clamp01(scroll.verticalNormalizedPosition));
}

// True when a part moved.
bool PlaceSliderParts(Slider& slider) {
  const float t = slider.normalizedValue();
  bool moved = false;
  auto place = [&](float& anchor) {
    moved = moved || anchor != t;
    anchor = t;
  };
  // The fill stretches from its own left anchor, so just the right one follows the value; the
  // handle moves both to keep its width.
  if (RectTransform* fill = slider.fillRect.get()) place(fill->anchorMax.x);
  if (RectTransform* handle = slider.handleRect.get()) {
    place(handle->anchorMin.x);
    place(handle->anchorMax.x);
  }
  return moved;
}

class Layouter {
 public:
  explicit Layouter(UiFrame& frame) : frame_(frame) {}
  bool movedSliderParts() const { return moved_slider_parts_; }

  // Places one object and then everything below it. A `forced` rectangle, from a layout group or
  // for a root canvas, is already in pixels and replaces anchoring. An object without a
  // RectTransform takes over its parent's rectangle.
  void Object(GameObject& object, const Rect& parent, Context ctx, const Rect* forced) {
    if (!object.activeSelf()) return;
    const WidgetParts parts = PartsOf(object);
    auto* rt = parts.rect;
    Rect rect = forced ? *forced : parent;
    if (rt && !forced) {
      // The width is worked out ahead in canvas units because a grid's height depends on how many
      // columns fit. A parent of 800 px at scale 2, anchors 0 to 1 and sizeDelta -40 give 360.
      const float span_units = parent.size().x / ctx.scale.x * (rt->anchorMax.x - rt->anchorMin.x);
      rect = Anchored(*rt, parent, ctx.scale,
                      FittedHeight(object, parts, span_units + rt->sizeDelta.x));
    }
    // Only the content moves; other children of the scroll view stay where their anchors put them.
    if (rt && ctx.scroll && ctx.scroll->content.get() == rt) {
      const float offset = ScrollOffset(*ctx.scroll, rect.size().y);
      rect.min.y += offset;
      rect.max.y += offset;
    }
    ApplyLocalScale(object, rt, rect, ctx);
    if (rt) rt->SetScreenRect(rect);
    // Applied before Emit, so a group covers its own object too. Alphas multiply (0.5 within 0.5
    // gives 0.25), and a flag once false stays false further down.
    if (auto* group = parts.group) {
      ctx.alpha *= Clamp01(group->alpha);
      ctx.interactable = ctx.interactable && group->interactable;
      ctx.blocksRaycasts = ctx.blocksRaycasts && group->blocksRaycasts;
    }
    // Runs before the children are visited, so parts below the slider are placed with their new
    // anchors in this same pass. The call stands first in the condition because a true flag would
    // otherwise skip it.
    if (auto* slider = parts.slider)
      moved_slider_parts_ = PlaceSliderParts(*slider) || moved_slider_parts_;
    Emit(object, parts, rect, ctx);
    // Replaces the inherited pointer, so scrolling reaches direct children only. The clip narrows
    // after Emit and thus affects the children, not the scroll view's own element.
    ctx.scroll = parts.scroll;
    if (ctx.scroll && ctx.scroll->clip) ctx.clip = Intersect(ctx.clip, rect);
    Children(object, parts, rect, ctx);
  }

 private:
  static void ApplyLocalScale(const GameObject& object, const RectTransform* rt, Rect& rect,
                              Context& ctx) {
    const Vec3 s3 = object.transform().localScale();
    const Vec2 s{s3.x, s3.y};
    if (s == Vec2(1, 1)) return;
    // Scaling keeps the pivot in place: 100..200 with pivot 0.5 and scale 2 becomes 50..250.
    const Vec2 pivot_at = rect.min + rect.size() * (rt ? rt->pivot : Vec2(0.5f));
    rect = {pivot_at + (rect.min - pivot_at) * s, pivot_at + (rect.max - pivot_at) * s};
    // A negative scale swaps the edges; they are put back in order, and the scale handed down
    // stays positive.
    rect = {glm::min(rect.min, rect.max), glm::max(rect.min, rect.max)};
    ctx.scale *= glm::abs(s);
  }

  void Emit(GameObject& object, const WidgetParts& parts, const Rect& rect, const Context& ctx) {
    UiElement e;
    e.object = &object;
    e.image = parts.image;
    e.text = parts.text;
    e.button = parts.button;
    e.slider = parts.slider;
    // Objects with nothing to draw or press are left out of the frame, but their children are
    // still visited.
    if (!e.image && !e.text && !e.button && !e.slider) return;
    e.rect = rect;
    e.clip = ctx.clip;
    e.scale = ctx.scale;
    e.alpha = ctx.alpha;
    e.interactable = ctx.interactable;
    e.blocksRaycasts = ctx.blocksRaycasts;
    frame_.elements.push_back(e);
  }

  void Children(GameObject& object, const WidgetParts& parts, const Rect& rect,
                const Context& ctx) {
    const auto* vertical = parts.vertical;
    // With both groups on one object, the vertical one places the children.
    const auto* grid = vertical ? nullptr : parts.grid;
    std::vector<Rect> cells;
    if (vertical) cells = Stack(*vertical, object, rect, ctx.scale);
    if (grid) cells = Cells(*grid, object, rect, ctx.scale);
    std::size_t cell = 0;
    for (Transform* child : object.transform().children()) {
      GameObject& c = child->gameObject();
      // Inactive children and those without a RectTransform take no cell, matching
      // LaidOutChildren.
      const bool placed = (vertical || grid) && c.activeSelf() && PartsOf(c).rect;
      Object(c, rect, ctx, placed ? &cells[cell++] : nullptr);
    }
  }

  static std::vector<Rect> Stack(const VerticalLayoutGroup& v, const GameObject& object,
                                 const Rect& rect, Vec2 scale) {
    std::vector<Rect> cells;
    const float left = rect.min.x + v.padding.x * scale.x;
    const float inner = std::max(rect.size().x - 2 * v.padding.x * scale.x, 0.0f);
    // +y is up, so the stack grows downwards from the top edge. With the top at 500, padding 10,
    // spacing 5 and heights 30 and 50, the children span 460..490 and 405..455.
    float top = rect.max.y - v.padding.y * scale.y;
    for (const RectTransform* c : LaidOutChildren(object)) {
      const float h = c->sizeDelta.y * scale.y;
      const float w = v.controlChildWidth ? inner : c->sizeDelta.x * scale.x;
      cells.push_back({{left, top - h}, {left + w, top}});
      top -= h + v.spacing * scale.y;
    }
    return cells;
  }

  static std::vector<Rect> Cells(const GridLayoutGroup& g, const GameObject& object,
                                 const Rect& rect, Vec2 scale) {
    std::vector<Rect> cells;
    const int columns = GridColumns(g, rect.size().x / scale.x - 2 * g.padding.x);
    const Vec2 origin{rect.min.x + g.padding.x * scale.x, rect.max.y - g.padding.y * scale.y};
    const Vec2 cell = g.cellSize * scale, step = (g.cellSize + g.spacing) * scale;
    const auto children = LaidOutChildren(object);
    for (std::size_t i = 0; i < children.size(); ++i) {
      // Fills row by row from the top left: child 4 of a 3-column grid goes to column 1, row 1.
      const float col = static_cast<float>(static_cast<int>(i) % columns);
      const float row = static_cast<float>(static_cast<int>(i) / columns);
      const Vec2 min{origin.x + col * step.x, origin.y - row * step.y - cell.y};
      cells.push_back({min, min + cell});
    }
    return cells;
  }

  UiFrame& frame_;
  bool moved_slider_parts_ = false;
};

// A canvas inside another is laid out as part of the outer one.
bool InsideCanvas(const Canvas& canvas) {
  // Starts at the parent, so a canvas does not find itself. PartsOf leaves out disabled canvases,
  // so one below a disabled canvas can still be a root.
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
    if (PartsOf(t->gameObject()).canvas) return true;
  return false;
}

// The outermost enabled canvases on active objects, in scene order.
std::vector<Canvas*> RootCanvases(const World& world) {
  std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](const Canvas* c) { return !c->enabled() || InsideCanvas(*c); });
  return canvases;
}

// The parts are plain references that can sit anywhere in the scene, so every live slider is
// asked.
bool PlacedBySlider(const RectTransform& rect) {
  bool placed = false;
  rect.world().ForEachLive<Slider>([&](const Slider& slider) {
    placed = placed || slider.fillRect.get() == &rect || slider.handleRect.get() == &rect;
  });
  return placed;
}

UiElement* ElementOf(const GameObject& object, UiFrame& frame) {
  for (UiElement& e : frame.elements)
    if (e.object == &object) return &e;
  return nullptr;
}

}  // namespace

// All checks come before the first write. Clip, alpha and press flags keep their values from the
// last full layout.
bool RelayoutLeaf(RectTransform& rect, UiFrame& frame) {
  const GameObject& object = rect.gameObject();
  const Transform* parent = object.transform().parent();
  // Children are placed inside this rectangle and would be left behind if it moved alone.
  if (!parent || object.transform().childCount() > 0) return false;
  const Vec3 scale = object.transform().localScale();
  if (scale.x != 1 || scale.y != 1) return false;
  const WidgetParts parts = PartsOf(object);
  if (parts.canvas || parts.vertical || parts.grid || parts.scroll || parts.slider) return false;
  const WidgetParts above = PartsOf(parent->gameObject());
  if (!above.rect || above.vertical || above.grid || above.scroll || PlacedBySlider(rect))
    return false;
  UiElement* element = ElementOf(object, frame);
  if (!element) return false;
  // At scale 1 the element's scale is its parent's, and the parent's placed rect is what the
  // whole layout would anchor it in.
  element->rect = Anchored(rect, above.rect->screenRect(), element->scale, -1);
  rect.SetScreenRect(element->rect);
  return true;
}

bool LayoutInterface(const World& world, Vec2 screen, UiFrame& frame) {
  frame.screen = screen;
  frame.elements.clear();
  std::vector<Canvas*> canvases = RootCanvases(world);
  // Lower orders are laid out first and so lie underneath; a stable sort keeps canvases of equal
  // order in scene order.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Rect full{{0, 0}, screen};
  Layouter layouter(frame);
  for (Canvas* canvas : canvases) {
    const float scale = canvas->ScaleFor(screen);
    canvas->SetScaleFactor(scale);
    GameObject& object = canvas->gameObject();
    Context ctx;
    ctx.clip = full;
    ctx.scale = Vec2(scale);
    // The canvas is forced to the full screen, whatever its own anchors say.
    layouter.Object(object, full, ctx, &full);
  }
  return layouter.movedSliderParts();
}

}  // namespace ark
