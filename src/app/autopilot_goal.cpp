#include "app/autopilot_goal.h"

#include <cstdio>

#include "kits/walker_math.h"
#include "level/Checkpoint.h"
#include "level/CheckpointController.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/ParkAnimal.h"
#include "level/ParkVehicle.h"
#include "level/PickAnimal.h"
#include "level/UiManagetObjective.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/walker.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kFootprintMargin = 0.3f;  // [Units: m]
constexpr float kClearOfDoor = 3;         // how far past the door the way out leads [Units: m]

PilotGoal Waiting(std::string place) {
  return {.place = std::move(place)};
}

// The middle of a volume: its first collider's centre, else its origin.
Vec3 VolumeCentre(const GameObject& object) {
  const Transform& t = object.transform();
  if (const Collider* collider = object.GetComponent<Collider>())
    return t.TransformPoint(collider->center);
  return t.position();
}

bool Steerable(const GameObject* animal) {
  if (!animal || !animal->activeInHierarchy()) return false;
  const auto* walker = animal->GetComponent<WalkerController>();
  const auto* input = animal->GetComponent<WalkerInput>();
  return walker && walker->enabled() && input && input->enabled();
}

// The animal the player steers: the walker camera's target, else any steerable "TpsPlayer".
// The walking controls need not be on screen: the animal answers the stick and keys whenever
// its walker is on.
GameObject* SteeredAnimal(const World& world) {
  const UiManagetObjective* hud = UiManagetObjective::instance;
  if (hud && hud->walkerCamera && Steerable(hud->walkerCamera->target.get()))
    return hud->walkerCamera->target.get();
  for (GameObject* animal : world.FindGameObjectsWithTag("TpsPlayer"))
    if (Steerable(animal)) return animal;
  return nullptr;
}

// Whether `point` lies over the footprint of the vehicle's solid box colliders.
bool OverFootprint(const GameObject& vehicle, Vec3 point) {
  const Vec3 local = vehicle.transform().InverseTransformPoint(point);
  for (const BoxCollider* box : vehicle.GetComponents<BoxCollider>()) {
    if (box->isTrigger) continue;
    const Vec3 offset = glm::abs(local - box->center) - box->size * 0.5f;
    if (offset.x < kFootprintMargin && offset.z < kFootprintMargin) return true;
  }
  return false;
}

// Off the vehicle an animal stands on: out past its door (the "Door" child), else its back.
Vec3 WayOut(const GameObject& vehicle) {
  const Transform& t = vehicle.transform();
  const Transform* door = t.Find("Door");
  const Vec3 at = door ? door->position() : t.TransformPoint({0, 0, -3});
  Vec3 out = walker::Flat(at - t.position());
  out = glm::length(out) > 1e-3f ? glm::normalize(out) : -walker::Flat(t.forward());
  return walker::Flat(at) + out * kClearOfDoor + Vec3(0, t.position().y, 0);
}

// The hand-over volume (bay or pen) that is on and nearest `from`.
const ParkAnimal* NearestHandOver(const World& world, Vec3 from) {
  const ParkAnimal* nearest = nullptr;
  float best = 0;
  for (const ParkAnimal* volume : world.FindObjectsOfType<ParkAnimal>()) {
    const float distance = glm::distance(VolumeCentre(volume->gameObject()), from);
    if (!nearest || distance < best) {
      nearest = volume;
      best = distance;
    }
  }
  return nearest;
}

PilotGoal WalkGoal(const World& world, GameObject& animal) {
  const Vec3 from = animal.transform().position();
  const LevelManager* level = LevelManager::instace;
  const GameObject* vehicle = level ? level->SelectedPlayer.get() : nullptr;
  const bool on_board = vehicle && OverFootprint(*vehicle, from);
  const ParkAnimal* nearest = NearestHandOver(world, from);
  if (!nearest) return Waiting("a pen or loading bay to walk to");
  if (on_board && !nearest->MakeChild)
    return {.mode = PilotMode::Walk,
            .pilot = &animal,
            .point = WayOut(*vehicle),
            .place = "the way out of " + vehicle->name()};
  return {.mode = PilotMode::Walk,
          .pilot = &animal,
          .point = VolumeCentre(nearest->gameObject()),
          .place = nearest->MakeChild ? "the loading bay" : "the pen"};
}

// The parking place still open, as its parking pose.
const ParkVehicle* OpenParking(const World& world) {
  for (ParkVehicle* parking : world.FindObjectsOfType<ParkVehicle>()) {
    const auto* box = parking->gameObject().GetComponent<BoxCollider>();
    if (box && box->enabled() && parking->VehiclePosition) return parking;
  }
  return nullptr;
}

// The point the checkpoint chain waits at: the helicopter point that completes the current
// checkpoint, else the checkpoint itself.
bool ChainPoint(const World& world, PilotGoal& goal) {
  for (CheckpointController* chain : world.FindObjectsOfType<CheckpointController>()) {
    const Checkpoint* current = chain->CurrentCheckpoint.get();
    if (!current || !current->gameObject().activeInHierarchy()) continue;
    for (PickAnimal* point : world.FindObjectsOfType<PickAnimal>()) {
      if (point->checkpoint.get() != current) continue;
      goal.point = VolumeCentre(point->gameObject());
      goal.place = point->isDrop ? "the cage drop point" : "the cage pick-up";
      return true;
    }
    goal.point = VolumeCentre(current->gameObject());
    goal.place = "checkpoint " + std::to_string(chain->CheckpointId + 1);
    return true;
  }
  return false;
}

// Any other task point that is on: a cage point, a lone checkpoint.
bool LoosePoint(const World& world, PilotGoal& goal) {
  for (PickAnimal* point : world.FindObjectsOfType<PickAnimal>()) {
    goal.point = VolumeCentre(point->gameObject());
    goal.place = point->isDrop ? "the cage drop point" : "the cage pick-up";
    return true;
  }
  for (Checkpoint* checkpoint : world.FindObjectsOfType<Checkpoint>()) {
    goal.point = VolumeCentre(checkpoint->gameObject());
    goal.place = "the checkpoint";
    return true;
  }
  return false;
}

PilotGoal VehicleGoal(const World& world, GameObject& vehicle, PilotMode mode) {
  PilotGoal goal{.mode = mode, .pilot = &vehicle};
  if (const ParkVehicle* parking = OpenParking(world); parking && mode == PilotMode::Drive) {
    const Transform& pose = parking->VehiclePosition->transform();
    goal.point = pose.position();
    goal.heading = walker::Flat(pose.forward());
    goal.place = "the parking place";
    return goal;
  }
  if (ChainPoint(world, goal) || LoosePoint(world, goal)) return goal;
  return Waiting("the next task point");
}

bool Live(const Component* component) {
  return component && component->isActiveAndEnabled();
}

}  // namespace

PilotGoal FindGoal(World& world) {
  const LevelManager* level = LevelManager::instace;
  if (!level) return Waiting("the level to start");
  if (GameObject* animal = SteeredAnimal(world))
    if (PilotGoal walk = WalkGoal(world, *animal); walk.mode == PilotMode::Walk) return walk;
  GameObject* player = level->SelectedPlayer.get();
  if (player && Live(player->GetComponent<HelicopterController>()))
    return VehicleGoal(world, *player, PilotMode::Fly);
  if (player && Live(player->GetComponent<CarController>()))
    return VehicleGoal(world, *player, PilotMode::Drive);
  return Waiting("control of the vehicle or an animal");
}

std::string FormatPoint(Vec3 point) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", point.x, point.y, point.z);
  return text;
}

std::string DescribeGoal(const PilotGoal& goal) {
  const char* verb = goal.mode == PilotMode::Walk    ? "walking "
                     : goal.mode == PilotMode::Drive ? "driving "
                     : goal.mode == PilotMode::Fly   ? "flying "
                                                     : nullptr;
  if (!verb || !goal.pilot) return "waiting for " + goal.place;
  return verb + goal.pilot->name() + " to " + goal.place + " at " + FormatPoint(goal.point);
}

}  // namespace ark
