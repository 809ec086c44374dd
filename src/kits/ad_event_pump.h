#pragma once
// Delivers the ad network's events in the frames of the attached world. It runs in the
// systems' render turn: every frame, paused or not, after the frame's updates and timed
// sequences and before its destruction, so what handlers do is seen by the next frame like
// anything else done during a frame. Removing it (the world ends) detaches the network.

#include "platform/world_system.h"

namespace ark {

class World;

class AdEventPump : public WorldSystem {
 public:
  explicit AdEventPump(World& world) : world_(world) {}
  ~AdEventPump() override;
  AdEventPump(const AdEventPump&) = delete;
  AdEventPump& operator=(const AdEventPump&) = delete;

  void Render() override;

 private:
  World& world_;
};

}  // namespace ark
