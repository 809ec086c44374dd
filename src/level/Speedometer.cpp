/*
 * Polls the selected player's CarController every frame and writes its speed and gear to two
 * labels. Without a manager, vehicle or CarController the labels keep their last text, and either
 * label may be left unset.
 */
#include "level/Speedometer.h"

#include <cmath>
#include <string>

#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/vehicle.h"

namespace ark {

void Speedometer::Update() {
  const LevelManager* manager = LevelManager::instace;
  const GameObject* vehicle = manager ? manager->SelectedPlayer.get() : nullptr;
  const CarController* car = vehicle ? vehicle->GetComponent<CarController>() : nullptr;
  if (!car) return;
  // Gear 0 therefore reads as "D" too.
  const bool reversing = car->gear() < 0;
  // The sign is dropped and the value rounded to nearest: -12.6 shows as 13.
  if (Text* speed = speedLabel.get())
    speed->text = std::to_string(static_cast<int>(std::lround(std::abs(car->speedKmh()))));
  if (Text* gear = gearLabel.get()) {
    gear->text = reversing ? "R" : "D";
    gear->color = reversing ? reverseColor : forwardColor;
  }
}

ARK_REGISTER_COMPONENT(Speedometer, {
  t.Field("speedLabel", &Speedometer::speedLabel);
  t.Field("gearLabel", &Speedometer::gearLabel);
  t.Field("reverseColor", &Speedometer::reverseColor);
  t.Field("forwardColor", &Speedometer::forwardColor);
})

}  // namespace ark
