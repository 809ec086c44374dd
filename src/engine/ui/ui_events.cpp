/*
 * Turns pointer and wheel input into button presses, slider drags and scrolling. The hit test goes
 * through the frame's elements from last to first, then climbs the parents of the one it finds. A
 * press stores the control and scroll view in a tracked entry for its pointer, and later moves and
 * the release act on that entry, so a slider keeps following a pointer that has left it. Entries
 * are dropped once their pointer is no longer held.
 */
#include "engine/ui/ui_events.h"

#include <algorithm>

#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kDragThreshold = 10;  // [Units: px]

bool IsTarget(const UiElement& e) {
  return (e.image && e.image->raycastTarget) || (e.text && e.text->raycastTarget) || e.button ||
         e.slider;
}

template <class T>
T* EnabledOn(const GameObject& object) {
  T* c = object.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Walks from the target up to its canvas for the control and the scroll view it belongs to.
void FindOwners(GameObject& target, UiHit& hit) {
  bool control_found = false;
  for (Transform* t = &target.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    // The nearest control wins, and a button goes before a slider on the same object. The scroll
    // view is looked for separately, so a button inside a list yields both.
    if (!control_found) {
      hit.button = EnabledOn<Button>(o);
      hit.slider = hit.button ? nullptr : EnabledOn<Slider>(o);
      control_found = hit.button || hit.slider;
    }
    if (!hit.scroll) hit.scroll = EnabledOn<ScrollRect>(o);
    if (EnabledOn<Canvas>(o)) break;
  }
}

void ScrollBy(ScrollRect& scroll, float pixels) {
  const RectTransform* content = scroll.content.get();
  const auto* viewport = scroll.gameObject().GetComponent<RectTransform>();
  if (!content || !viewport) return;
  const float room = content->screenRect().size().y - viewport->screenRect().size().y;
  if (room <= 0) return;
  // The room is the content height that the viewport can't show. With content of 500 pixels in a
  // viewport of 300, a movement of 50 lowers the position by 50 / 200 = 0.25.
  scroll.verticalNormalizedPosition = Clamp01(scroll.verticalNormalizedPosition - pixels / room);
}

void DragSlider(Slider& slider, Vec2 position) {
  const auto* rt = slider.gameObject().GetComponent<RectTransform>();
  if (!rt || rt->screenRect().size().x <= 0) return;
  const Rect& r = rt->screenRect();
  slider.SetNormalizedValue((position.x - r.min.x) / r.size().x);
}

}  // namespace

UiHit HitTest(const UiFrame& frame, Vec2 point) {
  UiHit hit;
  for (auto it = frame.elements.rbegin(); it != frame.elements.rend(); ++it) {
    const UiElement& e = *it;
    if (!e.blocksRaycasts || !IsTarget(e) || !e.rect.Contains(point) || !e.clip.Contains(point))
      continue;
    hit.element = &e;
    FindOwners(*e.object, hit);
    // A control that isn't interactable still takes the hit and hides what lies behind it; it just
    // isn't pressable.
    if (hit.button) hit.pressable = e.interactable && hit.button->interactable;
    if (hit.slider) hit.pressable = e.interactable && hit.slider->interactable;
    return hit;
  }
  return hit;
}

UiEvents::Tracked* UiEvents::Find(int id) {
  for (Tracked& t : tracked_)
    if (t.id == id) return &t;
  return nullptr;
}

void UiEvents::Down(const Pointer& pointer, const UiFrame& frame) {
  const UiHit hit = HitTest(frame, pointer.pressPosition);
  Tracked t;
  t.id = pointer.id;
  t.last = pointer.pressPosition;
  t.scroll = hit.scroll;
  if (hit.pressable && hit.button) {
    hit.button->BeginHold();
    t.button = hit.button;
  }
  if (hit.pressable && hit.slider) {
    t.slider = hit.slider;
    DragSlider(*hit.slider, pointer.pressPosition);
  }
  tracked_.push_back(t);
}

void UiEvents::Move(Tracked& t, const Pointer& pointer) {
  if (Slider* slider = t.slider.get()) {
    DragSlider(*slider, pointer.position);
  } else if (ScrollRect* scroll = t.scroll.get()) {
    // The threshold is measured from the press, but the scroll step from the last position, which
    // is updated below the threshold too. The content therefore doesn't jump by the distance
    // already covered when scrolling begins.
    if (glm::distance(pointer.position, pointer.pressPosition) > kDragThreshold) {
      if (Button* b = t.button.get()) b->EndHold();
      t.button = nullptr;
      ScrollBy(*scroll, pointer.position.y - t.last.y);
    }
  }
  t.last = pointer.position;
}

void UiEvents::Up(Tracked& t, const Pointer& pointer, const UiFrame& frame) {
  Button* held = t.button.get();
  // Cleared before any handler runs, so that the sweep at the end of Process doesn't end the same
  // hold again.
  t.button = nullptr;
  if (!held) return;
  held->EndHold();
  const UiHit hit = HitTest(frame, pointer.position);
  if (hit.button == held && hit.pressable) held->Press();
}

void UiEvents::Process(const Input& input, const UiFrame& frame) {
  for (const Pointer& pointer : input.pointers()) {
    if (pointer.wentDown) Down(pointer, frame);
    // Looked up after Down has added the entry, so a pointer that goes down and up within one
    // frame still completes its press.
    Tracked* t = Find(pointer.id);
    if (!t) continue;
    Move(*t, pointer);
    if (pointer.wentUp) Up(*t, pointer, frame);
  }
  std::erase_if(tracked_, [&](const Tracked& t) {
    const Pointer* p = input.FindPointer(t.id);
    if (p && p->held) return false;
    if (Button* b = t.button.get()) b->EndHold();  // the pointer vanished without coming up
    return true;
  });
  if (input.scrollDelta() != 0) {
    const UiHit hit = HitTest(frame, input.pointerPosition());
    if (hit.scroll && hit.element)
      ScrollBy(*hit.scroll,
               -input.scrollDelta() * hit.scroll->scrollSensitivity * hit.element->scale.y);
  }
}

}  // namespace ark
