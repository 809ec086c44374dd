#pragma once
// A service with a place in the world's frame (physics, rendering, the scene manager); apart
// from the world, so that a system's header needs no more than this.

namespace ark {

/// Systems run in the order they were added to the world.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterFixedStep() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  /// A new scene has been built and its objects are awake (navigation rebuilds here).
  virtual void SceneLoaded() {}
};

}  // namespace ark
