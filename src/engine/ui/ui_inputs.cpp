/*
 * Flattens the layout's inputs into 32-bit words through a small stream-like writer, widget kind
 * by widget kind in a fixed order. The output is cleared first, so the same vector can be reused
 * from frame to frame. The order and number of words must agree with the constants in the header.
 */
#include "engine/ui/ui_inputs.h"

#include <bit>

#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

class Words {
 public:
  explicit Words(std::vector<std::uint32_t>& out) : out_(out) { out_.clear(); }
  Words& operator<<(float v) {
    // Copies the bits instead of converting, so the smallest change shows and a NaN still equals
    // itself.
    out_.push_back(std::bit_cast<std::uint32_t>(v));
    return *this;
  }
  Words& operator<<(int v) {
    out_.push_back(static_cast<std::uint32_t>(v));
    return *this;
  }
  Words& operator<<(bool v) { return *this << static_cast<int>(v); }
  Words& operator<<(Vec2 v) { return *this << v.x << v.y; }
  // Low half first, then the high half.
  Words& operator<<(std::uint64_t v) {
    return *this << static_cast<int>(v & 0xffffffffu) << static_cast<int>(v >> 32);
  }
  template <class T>
  Words& operator<<(const Handle<T>& h) {
    return *this << static_cast<int>(h.id().index) << static_cast<int>(h.id().generation);
  }

 private:
  std::vector<std::uint32_t>& out_;
};

}  // namespace

void ReadLayoutInputs(const World& world, Vec2 screen, std::vector<std::uint32_t>& out,
                      std::vector<RectTransform*>* rects) {
  Words w(out);
  // Two words for the screen and two for the version make up kHeaderWords.
  w << screen << world.componentsVersion();
  if (rects) rects->clear();
  world.ForEachLive<RectTransform>([&](RectTransform& r) {
    if (rects) rects->push_back(&r);
    const Vec3 scale = r.transform().localScale();
    // Five pairs make kPlacementWords, and the two scales bring it to kRectWords. The words of
    // rects[2] thus start at 4 + 2 * 12 = 28.
    w << r.anchorMin << r.anchorMax << r.pivot << r.anchoredPosition << r.sizeDelta << scale.x
      << scale.y;
  });
  world.ForEachLive<Canvas>([&](const Canvas& c) {
    w << c.referenceResolution << c.matchWidthOrHeight << c.sortingOrder;
  });
  world.ForEachLive<CanvasGroup>(
      [&](const CanvasGroup& g) { w << g.alpha << g.interactable << g.blocksRaycasts; });
  world.ForEachLive<ScrollRect>(
      [&](const ScrollRect& s) { w << s.content << s.verticalNormalizedPosition << s.clip; });
  world.ForEachLive<Slider>([&](const Slider& s) {
    w << s.value << s.minValue << s.maxValue << s.fillRect << s.handleRect;
  });
  world.ForEachLive<VerticalLayoutGroup>([&](const VerticalLayoutGroup& v) {
    w << v.padding << v.spacing << v.controlChildWidth << v.fitContentHeight;
  });
  world.ForEachLive<GridLayoutGroup>([&](const GridLayoutGroup& g) {
    w << g.padding << g.cellSize << g.spacing << g.columns << g.fitContentHeight;
  });
}

}  // namespace ark
