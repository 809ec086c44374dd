// Junctions: one traffic vehicle at a time inside the circle.

#include <algorithm>
#include <map>

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Enabled junctions by world, so that drivers need not search the scene each step.
std::map<const World*, std::vector<WaysControl*>>& Junctions() {
  static std::map<const World*, std::vector<WaysControl*>> junctions;
  return junctions;
}

float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

}  // namespace

const std::vector<WaysControl*>& WaysControl::In(const World& of) {
  static const std::vector<WaysControl*> none;
  auto found = Junctions().find(&of);
  return found == Junctions().end() ? none : found->second;
}

void WaysControl::OnEnable() {
  // Junctions stand still: where is looked up once, not by every driver at every step.
  at_ = transform().position();
  Junctions()[&world()].push_back(this);
}

void WaysControl::OnDisable() {
  auto& list = Junctions()[&world()];
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (list.empty()) Junctions().erase(&world());
  holder_ = nullptr;
}

bool WaysControl::Covers(Vec3 point) const {
  return FlatDistance(point, at_) <= radius;
}

bool WaysControl::RequestPass(const GameObject& vehicle) {
  const GameObject* holder = holder_.get();
  if (holder == &vehicle) return true;
  if (holder && holder->activeInHierarchy()) return false;
  holder_ = const_cast<GameObject*>(&vehicle);
  held_since_ = time().time();
  crossed_core_ = false;
  return true;
}

void WaysControl::FixedUpdate() {
  const GameObject* holder = holder_.get();
  if (!holder) return;
  const Vec3 at = holder->transform().position();
  if (FlatDistance(at, at_) <= coreRadius) crossed_core_ = true;
  // The turn passes on once the holder is through, gone back to the pool, or too slow.
  const bool through = crossed_core_ && !Covers(at);
  if (!holder->activeInHierarchy() || through || time().time() - held_since_ > maxHold)
    holder_ = nullptr;
}

ARK_REGISTER_COMPONENT(WaysControl, {
  t.Field("radius", &WaysControl::radius);
  t.Field("coreRadius", &WaysControl::coreRadius);
  t.Field("maxHold", &WaysControl::maxHold);
})

}  // namespace ark
