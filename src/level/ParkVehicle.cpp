#include "level/ParkVehicle.h"

#include <string>

#include "level/LevelManager.h"
#include "level/UiManagetObjective.h"
#include "level/VehicleProperties.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/world.h"

namespace ark {

namespace {
constexpr float kParkedCameraOrbit = 35;  // degrees: the camera turns to show the opening door
constexpr float kDoorDelay = 0.5f;        // game time after the snap
constexpr float kUnloadTime = 2;          // game time the open door is shown before moving on
constexpr const char* kDoorParameter = "DoorOpen";
constexpr float kGroundProbe = 3;  // how far above and below the spot the ground is looked for
constexpr int kMaxProbeSkips = 6;  // bodies (the vehicle itself, its load) looked past

// The parking spot's position with its height changed so that the car stands on its wheels on
// the ground under the spot: one spot serves vehicles whose roots rest at different heights.
// The ground is the first static solid under the spot.
Vec3 OnTheGround(const ParkVehicle& volume, Vec3 spot, const CarController& car) {
  Physics* physics = volume.world().GetSystem<Physics>();
  Vec3 from = spot + kVecUp * kGroundProbe;
  float left = 2 * kGroundProbe;
  RaycastHit hit;
  for (int skip = 0; physics && skip <= kMaxProbeSkips; ++skip) {
    if (!physics->Raycast(from, -kVecUp, hit, left, kAllLayers, false)) break;
    if (!hit.collider->gameObject().GetComponentInParent<Rigidbody>())
      return {spot.x, hit.point.y + car.wheelRadius, spot.z};
    from = hit.point - kVecUp * 0.01f;
    left -= hit.distance + 0.01f;
  }
  return spot;
}

// What the arriving vehicle lacks to be parked; empty when it has everything.
std::string MissingParts(const Rigidbody* body, const CarController* car,
                         const VehicleProperties* vehicle) {
  std::string missing;
  for (auto [present, name] :
       {std::pair{body != nullptr, "Rigidbody"}, std::pair{car != nullptr, "CarController"},
        std::pair{vehicle != nullptr, "VehicleProperties"}})
    if (!present) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return missing;
}

UiManagetObjective* Hud(const ParkVehicle& volume, const char* skipped) {
  if (UiManagetObjective* hud = UiManagetObjective::instance) return hud;
  volume.LogError(std::string("no UiManagetObjective is registered; ") + skipped + " is skipped");
  return nullptr;
}
}  // namespace

void ParkVehicle::OnTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!entering.CompareTag(playerTag)) return;
  GameObject* spot = VehiclePosition.get();
  Rigidbody* body = entering.GetComponentInParent<Rigidbody>();
  CarController* car = entering.GetComponentInParent<CarController>();
  VehicleProperties* vehicle = entering.GetComponentInParent<VehicleProperties>();
  if (const std::string missing = MissingParts(body, car, vehicle); !missing.empty() || !spot) {
    LogError("'" + entering.name() +
             "' is not parked: " + (spot ? "it has no " + missing : "VehiclePosition is not set"));
    return;
  }
  entering.transform().root().SetPositionAndRotation(
      OnTheGround(*this, spot->transform().position(), *car), spot->transform().rotation());
  rb = body;
  body->SetKinematic(true);
  car->SetEnabled(false);
  Disarm();
  vehicleProperties = vehicle;
  vehicle->DeactiveVehicle();
  DoorAnimator = vehicle->AnimatedDoor;
  StartCoroutine(DoorAnimatorHandler());
}

void ParkVehicle::OnEnable() {
  SetArmed(true);
}

void ParkVehicle::Disarm() {
  SetArmed(false);
}

void ParkVehicle::SetArmed(bool armed) {
  if (BoxCollider* volume = gameObject().GetComponent<BoxCollider>())
    volume->SetEnabled(armed);
  else if (!armed)
    LogError("no BoxCollider on the volume to switch off; it may park again");
  if (GameObject* marker = ObjectToHide.get())
    marker->SetActive(armed);
  else if (!armed)
    LogError("ObjectToHide is not set; no marker is hidden");
}

Task ParkVehicle::DoorAnimatorHandler() {
  if (UiManagetObjective* hud = Hud(*this, "hiding the driving controls")) hud->HideGamePlay();
  if (CarCamera* camera = CarCamera::instance)
    camera->orbitX = kParkedCameraOrbit;
  else
    LogInfo("no vehicle camera; the view is not turned to the door");
  co_await Seconds{kDoorDelay};
  if (Animator* door = DoorAnimator.get())
    door->SetBool(kDoorParameter, true);
  else
    LogError("the parked vehicle's AnimatedDoor is not set; no door opens");
  co_await Seconds{kUnloadTime};
  if (LevelManager* level = LevelManager::instace)
    level->TaskCompleted();
  else
    LogError("no LevelManager is registered; the objective does not advance");
  if (UiManagetObjective* hud = Hud(*this, "showing the driving controls")) hud->ShowGamePlay();
}

ARK_REGISTER_COMPONENT(ParkVehicle, {
  t.Field("ObjectToHide", &ParkVehicle::ObjectToHide);
  t.Field("VehiclePosition", &ParkVehicle::VehiclePosition);
  t.Field("DoorAnimator", &ParkVehicle::DoorAnimator);
  t.Field("rb", &ParkVehicle::rb);
  t.Field("vehicleProperties", &ParkVehicle::vehicleProperties);
  t.Field("playerTag", &ParkVehicle::playerTag);
  t.Op("DoorAnimatorHandler", &ParkVehicle::DoorAnimatorHandler);
})

}  // namespace ark
