#pragma once
// Animators: bool and float parameters that drive one simple motion of an object's local pose
// between two values — a door swinging open and shut, a marker pulsing, a model sliding in and
// out. The motion and its parameters are scene data; game code only sets parameters.
//
// The motion is on while its `onParameter` is true (or there is none) and its `offParameter` is
// not true. Each frame, in LateUpdate and scaled time, the animator moves its progress toward 1
// while on and toward 0 while off, taking `duration` seconds for the whole way, and sets the
// pose to the eased blend of `offValue` and `onValue`. A pulsing animator swings back and forth
// while on. A disabled animator holds its pose. An animator at rest (its progress unchanged)
// leaves its pose alone unless something else has moved the object since it last set it.
// The parameter names are read when the animator first runs and are fixed from then on.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

enum class AnimatorMotion {
  None,      ///< parameters only
  Rotation,  ///< local Euler angles, degrees
  Position,  ///< local position
  Scale,     ///< local scale
};

class Animator : public Component {
 public:
  AnimatorMotion motion = AnimatorMotion::None;
  /// The object moved; empty = this one.
  Handle<GameObject> target;
  /// Bool parameter that turns the motion on ("DoorOpen", "in"); empty = always on.
  std::string onParameter;
  /// Bool parameter that turns the motion off while it is true ("out"); empty = none.
  std::string offParameter;
  Vec3 offValue{0, 0, 0};
  Vec3 onValue{0, 0, 0};
  float duration = 0.5f;  ///< [Units: s] [Limit: > 0]
  bool pulse = false;     ///< swing between the values while on, back to `offValue` when off
  /// Float parameter multiplying the speed ("InputMagnitude" for a walk cycle); empty = 1.
  std::string speedParameter;
  /// Further parameters the game sets (bools and floats); every name above counts too.
  std::vector<std::string> parameters;

  /// Unknown names are refused with an error line naming the object.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  /// The id of a declared parameter, for code that sets it every frame without looking it up
  /// by name; -1, with an error line, for an unknown name.
  int ParameterId(std::string_view name);
  /// Sets the parameter of `ParameterId`; an id of -1 sets nothing.
  void SetFloat(int id, float value);

  /// 0 at `offValue`, 1 at `onValue`.
  float progress() const { return progress_; }

  void LateUpdate() override;

 private:
  struct Value {
    std::string name;
    float value = 0;
  };
  Value* Find(std::string_view name);
  const Value* Find(std::string_view name) const;
  bool Declared(std::string_view name) const;
  int Slot(std::string_view name);  // the index in values_ of a declared name, added if new
  void ResolveParameters();
  float ValueOf(int id) const { return id < 0 ? 0.0f : values_[id].value; }
  bool On() const;
  void Apply();

  std::vector<Value> values_;
  bool resolved_ = false;  // the ids below are set
  int on_ = -1;            // ids of onParameter, offParameter and speedParameter; -1: none
  int off_ = -1;
  int speed_ = -1;
  float progress_ = 0;
  float direction_ = 1;  // pulse: +1 rising, -1 falling
  // The pose as last set: on which transform, its version right after, at which progress.
  const Transform* posed_ = nullptr;
  unsigned long long posed_version_ = 0;
  float posed_progress_ = 0;
};

}  // namespace ark
