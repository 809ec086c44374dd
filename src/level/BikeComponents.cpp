/*
 * Keeps a traffic bike and its rider together through repeated switching on and off. The first
 * `OnEnable` records the seat, the pose and the vehicle status; later ones restore them and make a
 * new rider if the old one is gone. In between, `Update` waits for `driving` to be cleared and
 * throws the rider off, while `deadRider` drops the rider without a throw. Both end in
 * `LetDriverGo`, which empties `driver`, so a rider is let go only once.
 */
#include "level/BikeComponents.h"

#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kThrowSpeed = 40;         // [Units: m/s]
constexpr float kRiderRemovalDelay = 10;  // [Units: s]

// Every body of the hierarchy falls freely and every collider takes part.
void MakeLimp(const GameObject& root) {
  for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>()) body->SetKinematic(false);
  for (Collider* collider : root.GetComponentsInChildren<Collider>()) collider->SetEnabled(true);
}

}  // namespace

// `seated_` is never reset, so the recorded seat is that of the first switch-on and not of a
// later, changed state.
void BikeComponents::OnEnable() {
  if (seated_)
    Remount();
  else
    TakeSeat();
}

void BikeComponents::TakeSeat() {
  seated_ = true;
  // Looked up directly because `aiVechicle` is filled only in `Start`, which comes after the first
  // switch-on.
  if (const AIVehicle* ai = gameObject().GetComponent<AIVehicle>()) status_ = ai->vehicleStatus;
  const GameObject* rider = driver.get();
  if (!rider) return;
  if (Transform* parent = rider->transform().parent()) seat_ = &parent->gameObject();
  seat_position_ = rider->transform().localPosition();
  seat_rotation_ = rider->transform().localRotation();
  // Remembered because the handle cannot lead to a new rider: `Remount` uses this to point
  // `forcePoint` at the replacement's body.
  pushes_rider_ = forcePoint && &forcePoint->gameObject() == rider;
}

void BikeComponents::Remount() {
  // Whatever became of it in traffic, the bike leaves the pool ridden.
  driving = true;
  // Undoes the `EmptyOn` that `deadRider` may have left; otherwise the next throw would be silent.
  if (AIVehicle* ai = gameObject().GetComponent<AIVehicle>()) ai->vehicleStatus = status_;
  // A rider who was never let go keeps the seat, so no second one is made.
  if (driver || riderTemplate.empty()) return;
  GameObject* seat = seat_.get();
  // Without a recorded seat the bike itself becomes the parent.
  GameObject* rider = scenes().Instantiate(riderTemplate, seat ? &seat->transform() : &transform());
  if (!rider) {
    LogError("rider template '" + riderTemplate +
             "' could not be made; the bike rides on without a rider");
    return;
  }
  rider->transform().SetLocalPosition(seat_position_);
  rider->transform().SetLocalRotation(seat_rotation_);
  driver = rider;
  if (pushes_rider_) forcePoint = rider->GetComponent<Rigidbody>();
}

void BikeComponents::Start() {
  aiVechicle = gameObject().GetComponent<AIVehicle>();
}

void BikeComponents::Update() {
  GameObject* rider = driver.get();
  // With `driver` emptied by `LetDriverGo`, this test also keeps the throw from repeating every
  // frame while `driving` stays false.
  if (!rider || driving) return;
  // Comes before the push, since a kinematic body does not respond to forces.
  MakeLimp(*rider);
  if (Rigidbody* body = forcePoint.get())
    body->AddForce(-body->transform().forward() * kThrowSpeed, ForceMode::VelocityChange);
  const AIVehicle* ai = aiVechicle.get();
  // A bike without an `AIVehicle` counts as ridden, so its rider still cries out.
  const bool empty = ai && ai->vehicleStatus == VehicleStatus::EmptyOn;
  if (!empty && !deathSoundClips.empty())
    if (AudioSource* voice = rider->GetComponent<AudioSource>()) {
      voice->clip = deathSoundClips[random().Range(0, static_cast<int>(deathSoundClips.size()))];
      voice->Play();
    }
  LetDriverGo(*rider);
}

// Marks the vehicle empty even when no rider is left. There is no push and no cry, and `driving`
// stays as it is; `Update` then finds no driver and does nothing.
void BikeComponents::deadRider() {
  if (AIVehicle* ai = aiVechicle.get()) ai->vehicleStatus = VehicleStatus::EmptyOn;
  GameObject* rider = driver.get();
  if (!rider) return;
  MakeLimp(*rider);
  LetDriverGo(*rider);
}

void BikeComponents::LetDriverGo(GameObject& rider) {
  world().Destroy(rider, kRiderRemovalDelay);
  // Detached so that the body stays behind for its last 10 s instead of travelling with the bike.
  rider.transform().SetParent(nullptr, true);
  driver = nullptr;
}

void BikeComponents::PlayerRagDoll() {
  GameObject* model = player.get();
  if (!model) return;
  // A running animator would keep posing the bones against the physics.
  if (Animator* animator = model->GetComponent<Animator>()) animator->SetEnabled(false);
  MakeLimp(*model);
}

ARK_REGISTER_COMPONENT(BikeComponents, {
  t.Field("handleTrigger", &BikeComponents::handleTrigger);
  t.Field("sitPoint", &BikeComponents::sitPoint);
  t.Field("driver", &BikeComponents::driver);
  t.Field("deathSoundClips", &BikeComponents::deathSoundClips);
  t.Field("driving", &BikeComponents::driving);
  t.Field("forcePoint", &BikeComponents::forcePoint);
  t.Field("bikeControl", &BikeComponents::bikeControl);
  t.Field("isRiderKill", &BikeComponents::isRiderKill);
  t.Field("player", &BikeComponents::player);
  t.Field("riderTemplate", &BikeComponents::riderTemplate);
  t.Op("deadRider", &BikeComponents::deadRider);
  t.Op("PlayerRagDoll", &BikeComponents::PlayerRagDoll);
  t.Op("ThrowOff", &BikeComponents::ThrowOff);
})

}  // namespace ark
