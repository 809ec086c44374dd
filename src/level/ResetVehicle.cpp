#include "level/ResetVehicle.h"

#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/world.h"

namespace ark {

namespace {
int RoadMask() {
  return 1 << Navigation::GetAreaFromName("Road");
}

Vec3 Flat(Vec3 v) {
  return {v.x, 0, v.z};
}
}  // namespace

void ResetVehicle::Update() {
  const GameObject* controls = driveControls.get();
  if (input().GetKeyDown(Key::R) && controls && controls->activeInHierarchy()) Reset();
}

bool ResetVehicle::Reset() {
  const LevelManager* manager = LevelManager::instace;
  GameObject* vehicle = manager ? manager->SelectedPlayer.get() : nullptr;
  const CarController* car = vehicle ? vehicle->GetComponent<CarController>() : nullptr;
  if (!car || !car->isActiveAndEnabled()) {
    LogInfo("no vehicle is being driven; nothing is reset");
    return false;
  }
  Transform& pose = vehicle->transform();
  Vec3 road;
  if (!RoadPointNear(pose.position(), road)) {
    LogInfo("no road within " + std::to_string(static_cast<int>(searchRadius)) +
            " m; the vehicle stays where it is");
    return false;
  }
  // Whatever way up it lies, the part of its nose that points along the ground is its heading.
  Vec3 ahead = Flat(pose.forward());
  if (glm::length(ahead) < 1e-3f) ahead = Flat(-pose.up());
  const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z));
  pose.SetPositionAndRotation(road + kVecUp * drop, EulerToQuat({0, yaw, 0}));
  if (Rigidbody* body = vehicle->GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    body->WakeUp();
  }
  return true;
}

// The nearest road point lies on the road's edge when the vehicle is off it; a second look
// from `inset` further in puts the wheels on the road.
bool ResetVehicle::RoadPointNear(Vec3 from, Vec3& road) const {
  Navigation& navigation = Navigation::Get(world());
  NavMeshHit edge;
  if (!navigation.SamplePosition(from, searchRadius, RoadMask(), edge)) return false;
  road = edge.position;
  const Vec3 inward = Flat(edge.position - from);
  if (glm::length(inward) < 1e-3f) return true;
  NavMeshHit inside;
  if (navigation.SamplePosition(edge.position + glm::normalize(inward) * inset, inset, RoadMask(),
                                inside))
    road = inside.position;
  return true;
}

ARK_REGISTER_COMPONENT(ResetVehicle, {
  t.Field("driveControls", &ResetVehicle::driveControls);
  t.Field("searchRadius", &ResetVehicle::searchRadius);
  t.Field("inset", &ResetVehicle::inset);
  t.Field("drop", &ResetVehicle::drop);
  t.Op("Reset", &ResetVehicle::Reset);
})

}  // namespace ark
