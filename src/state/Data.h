#pragma once

#include "platform/component.h"

namespace ark {

/// The reward hub: turns an earned rewarded video into the reward of the pending kind. Its
/// state is class-level; the component only lends the hub its world, where the screens that
/// some kinds act on are looked up.
class Data : public Component {
 public:
  /// The pending reward kind, written by a requester just before it asks for a video and
  /// never cleared.
  static int AdType;

  /// Grants the reward of `AdType`: coins, or an operation on the screen that asked for the
  /// video (looked up now; when it is gone, nothing is granted).
  static void RewardedAdWatched();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static Data* registered;
};

}  // namespace ark
