/*
 * Moves a transform between an off pose and an on pose as named parameters switch. The setters
 * store numbers in values_, and LateUpdate reads them through slots that are looked up once. It
 * then shifts progress_ within 0..1, and Apply eases that into a pose for the target.
 */
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {
namespace {

float Ease(float t) {
  return t * t * (3 - 2 * t);
}

}  // namespace

Animator::Value* Animator::Find(std::string_view name) {
  for (Value& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

const Animator::Value* Animator::Find(std::string_view name) const {
  return const_cast<Animator*>(this)->Find(name);
}

bool Animator::Declared(std::string_view name) const {
  if (name.empty()) return false;
  return name == onParameter || name == offParameter || name == speedParameter ||
         std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

bool Animator::HasParameter(std::string_view name) const {
  return Declared(name);
}

// Finds or appends a value and returns its index. Callers keep the index, not a pointer, because a
// push_back may move the elements; removing or reordering values would break stored ids.
int Animator::Slot(std::string_view name) {
  if (const Value* v = Find(name)) return static_cast<int>(v - values_.data());
  values_.push_back({std::string(name), 0});
  return static_cast<int>(values_.size()) - 1;
}

int Animator::ParameterId(std::string_view name) {
  if (Declared(name)) return Slot(name);
  LogError("has no parameter '" + std::string(name) + "'; nothing will be set through it.");
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (!Declared(name)) {
    LogError("has no parameter '" + std::string(name) + "'; nothing is set.");
    return;
  }
  SetFloat(Slot(name), value);
}

void Animator::SetFloat(int id, float value) {
  // The -1 that ParameterId gives for an unknown name ends here without a further error.
  // Non-finite values are dropped too, so they cannot reach progress_ through the speed.
  if (id < 0 || id >= static_cast<int>(values_.size()) || !std::isfinite(value)) return;
  values_[id].value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name);
  return v ? v->value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  SetFloat(name, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
  return GetFloat(name) != 0;
}

void Animator::ResolveParameters() {
  // -1 marks a parameter without a name. The names are read once, so a later change has no effect
  // while resolved_ stays true.
  on_ = onParameter.empty() ? -1 : Slot(onParameter);
  off_ = offParameter.empty() ? -1 : Slot(offParameter);
  speed_ = speedParameter.empty() ? -1 : Slot(speedParameter);
  resolved_ = true;
}

bool Animator::On() const {
  // Without an on parameter the animator counts as on. A nonzero off parameter wins even when the
  // on parameter is set as well.
  const bool on = on_ < 0 || ValueOf(on_) != 0;
  return on && !(off_ >= 0 && ValueOf(off_) != 0);
}

void Animator::Apply() {
  // Generation 0 means no target was set, and the animator's own object moves instead.
  const bool has_target = target.id().generation != 0;
  GameObject* moved = has_target ? target.get() : &gameObject();
  if (!moved) return;  // the target is gone: nothing of ours moves in its place
  Transform& t = moved->transform();
  // At rest and posed as left: setting the same pose again would only mark it changed.
  if (&t == posed_ && t.version() == posed_version_ && progress_ == posed_progress_) return;
  const Vec3 value = glm::mix(offValue, onValue, Ease(progress_));
  switch (motion) {
    case AnimatorMotion::Rotation:
      t.SetLocalEulerAngles(value);
      break;
    case AnimatorMotion::Position:
      t.SetLocalPosition(value);
      break;
    case AnimatorMotion::Scale:
      t.SetLocalScale(value);
      break;
    case AnimatorMotion::None:
      break;
  }
  posed_ = &t;
  // Read after the pose is set, since setting it changes the version. A different version next
  // frame means something else moved the transform, and the pose is applied again.
  posed_version_ = t.version();
  posed_progress_ = progress_;
}

void Animator::LateUpdate() {
  if (motion == AnimatorMotion::None) return;
  if (!resolved_) ResolveParameters();
  const float speed = speed_ < 0 ? 1.0f : std::max(ValueOf(speed_), 0.0f);
  // The floor of one millisecond avoids a division by zero. With a duration of 2 s, speed 1 and
  // frames of 0.02 s the step is 0.01, so a full move takes 100 frames.
  const float step = time().deltaTime() * speed / std::max(duration, 1e-3f);
  const bool on = On();
  if (pulse && on) {
    progress_ += direction_ * step;
    if (progress_ >= 1) direction_ = -1;
    if (progress_ <= 0) direction_ = 1;
  } else {
    progress_ += on ? step : -step;
    // A pulse that was switched off on its way down starts upwards again when it is next switched
    // on.
    direction_ = 1;
  }
  progress_ = std::clamp(progress_, 0.0f, 1.0f);
  Apply();
}

ARK_REGISTER_COMPONENT(Animator, {
  t.Enum("motion", &Animator::motion, {"None", "Rotation", "Position", "Scale"});
  t.Field("target", &Animator::target);
  t.Field("onParameter", &Animator::onParameter);
  t.Field("offParameter", &Animator::offParameter);
  t.Field("offValue", &Animator::offValue);
  t.Field("onValue", &Animator::onValue);
  t.Field("duration", &Animator::duration);
  t.Field("pulse", &Animator::pulse);
  t.Field("speedParameter", &Animator::speedParameter);
  t.Field("parameters", &Animator::parameters);
})

}  // namespace ark
