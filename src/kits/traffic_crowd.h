#pragma once
// The pedestrians of a world walk as agents of one DetourCrowd on the world's navigation mesh,
// which steers them along their paths and round one another. The crowd steps with physics,
// so it stands still while the game is paused, ten times a second (walking pace needs no more);
// in between, agents are placed along their velocity. A rebuilt mesh starts a new crowd.

#include <recastnavigation/DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/world_system.h"

namespace ark {

class World;

class Navigation;
class Random;

class PedestrianCrowd final : public WorldSystem {
 public:
  static constexpr int kMaxAgents = 64;

  explicit PedestrianCrowd(Navigation& navigation) : navigation_(navigation) {}
  /// The crowd of `world`, installed on first use.
  static PedestrianCrowd& Of(World& world);

  /// Increases each time the crowd starts anew; agents added before then are gone.
  unsigned generation() const { return generation_; }
  /// Increases each time the crowd steps: agents' velocities change only then.
  unsigned steps() const { return steps_; }
  /// A new agent at the mesh point nearest `position`; -1 when there is no mesh or no room.
  int Add(Vec3 position, float speed);
  void Remove(int agent);
  /// Sends the agent to a random point of the `area_mask` areas within `radius` of the
  /// nearest such point to `around` (within `search`), none within `keep_off` of an `avoid`
  /// point; false when there is none.
  bool Wander(int agent, Vec3 around, float radius, float search, int area_mask, Random& random,
              const std::vector<Vec3>& avoid = {}, float keep_off = 0);
  /// Where the agent stands now: as last stepped, carried on along its velocity since.
  Vec3 Position(int agent) const;
  Vec3 Velocity(int agent) const;
  /// Calls `visit` with where each agent stands.
  template <class Visit>
  void ForEachPosition(Visit&& visit) const {
    if (!crowd_) return;
    for (int i = 0; i < slots_; ++i)
      if (const dtCrowdAgent* agent = Agent(i))
        visit(Vec3{agent->npos[0], agent->npos[1], agent->npos[2]});
  }
  /// Lets the agent come to a halt where it is.
  void Stop(int agent);
  /// True once the agent has come within `distance` of its target, or has none.
  bool Arrived(int agent, float distance) const;

  void FixedStep(float dt) override;

 private:
  bool Ready();
  void AvoidInCompany();
  const dtCrowdAgent* Agent(int agent) const;

  struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
  };
  Navigation& navigation_;
  std::unique_ptr<dtCrowd, CrowdFree> crowd_;
  const dtNavMesh* mesh_ = nullptr;  // the mesh the crowd was started on
  unsigned generation_ = 0;
  unsigned steps_ = 0;
  int agents_ = 0;
  int slots_ = 0;  // 1 + the highest agent index handed out: the crowd fills its lowest free ones
  static constexpr float kUpdateInterval = 0.1f;  // [s]
  float pending_ = 0;                             // game time not yet stepped [s]
};

}  // namespace ark
