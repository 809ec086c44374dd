/*
 * Ties a vehicle to the HUD, its physics body and its drive. Enabling it asks the HUD for driving
 * controls and looks up the body; starting it launches a coroutine that finds the sound holder
 * later. Parking and handing back both go through SetDriven, which switches body and controller
 * together, and then toggle the sounds. Touching a collider with the configured tag asks the HUD
 * for the fail screen. A missing HUD, body, controller or door is logged and the remaining steps
 * still run.
 */
#include "level/VehicleProperties.h"

#include <string>

#include "level/DrawMapPath.h"
#include "level/UiManagetObjective.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/vehicle.h"

namespace ark {

namespace {
constexpr float kAudioLookupDelay = 1;
constexpr const char* kAudioChildName = "All Audio Sources";
constexpr const char* kDoorParameter = "DoorOpen";

// Callers test the result, so without a registered HUD only that one request is dropped; `what`
// names it in the error line.
UiManagetObjective* Hud(const VehicleProperties& vehicle, const char* what) {
  if (UiManagetObjective* hud = UiManagetObjective::instance) return hud;
  vehicle.LogError(std::string("no UiManagetObjective is registered; ") + what + " is skipped");
  return nullptr;
}

// The vehicle kit adds its sound holder as the vehicle starts, so it is looked up a little later.
Task FindAudioSources(VehicleProperties& vehicle) {
  co_await Seconds{kAudioLookupDelay};
  Transform* holder = vehicle.transform().Find(kAudioChildName);
  vehicle.AllAudio = holder ? &holder->gameObject() : nullptr;
}

// ChassieRigidBody is looked up from the vehicle's own object first, so it is the vehicle's own
// body whenever it has one: parked means kinematic, driven means dynamic.
void SetDriven(VehicleProperties& vehicle, bool driven) {
  const std::string result =
      driven ? "the vehicle is not handed back" : "the vehicle is not parked";
  // Body and controller are handled independently: when one is missing, the other is still
  // switched.
  if (Rigidbody* body = vehicle.ChassieRigidBody.get())
    body->SetKinematic(!driven);
  else
    vehicle.LogError("ChassieRigidBody is empty (no Rigidbody on the vehicle or below it); " +
                     result + " in its body");
  if (CarController* car = vehicle.gameObject().GetComponent<CarController>())
    car->SetEnabled(driven);
  else
    vehicle.LogError("no CarController on the vehicle; " + result + " in its drive");
}

}  // namespace

void VehicleProperties::OnEnable() {
  if (UiManagetObjective* hud = Hud(*this, "switching to the driving controls"))
    hud->ChangeControlToDrive();
  // Looked up again on each enable, replacing the previous handle; SetDriven relies on it.
  ChassieRigidBody = gameObject().GetComponentInChildren<Rigidbody>();
}

void VehicleProperties::Start() {
  StartCoroutine(FindAudioSources(*this));
}

void VehicleProperties::OnTriggerEnter(Collider& other) {
  // Despite its name, playerTag is compared with the tag of the object touched, not of this
  // vehicle.
  if (!other.gameObject().CompareTag(playerTag)) return;
  if (UiManagetObjective* hud = Hud(*this, "the level-failed screen")) hud->ShowFail();
}

void VehicleProperties::DeactiveVehicle() {
  SetDriven(*this, false);
  // AllAudio may still be null before the delayed lookup has run, so an empty handle is skipped
  // without an error line.
  if (GameObject* sounds = AllAudio.get()) sounds->SetActive(false);
}

void VehicleProperties::ActiveVehicle() {
  SetDriven(*this, true);
  if (Animator* door = AnimatedDoor.get())
    door->SetBool(kDoorParameter, false);
  else
    LogError("AnimatedDoor is not set; the door is not closed");
  if (GameObject* sounds = AllAudio.get()) sounds->SetActive(true);
}

ARK_REGISTER_COMPONENT(VehicleProperties, {
  t.Field("AnimatedDoor", &VehicleProperties::AnimatedDoor);
  t.Field("Pessanger", &VehicleProperties::Pessanger);
  t.Field("mapPath", &VehicleProperties::mapPath);
  t.Field("ChassieRigidBody", &VehicleProperties::ChassieRigidBody);
  t.Field("isPessangerinBus", &VehicleProperties::isPessangerinBus);
  t.Field("AllAudio", &VehicleProperties::AllAudio);
  t.Field("playerTag", &VehicleProperties::playerTag);
  t.Op("DeactiveVehicle", &VehicleProperties::DeactiveVehicle);
  t.Op("ActiveVehicle", &VehicleProperties::ActiveVehicle);
})

}  // namespace ark
