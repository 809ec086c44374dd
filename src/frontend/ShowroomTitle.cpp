/*
 * Copies the title from the showroom's current vehicle number every frame, so a change of vehicle
 * needs no notification.
 */
#include "frontend/ShowroomTitle.h"

#include "frontend/DogSelectionManager.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ark {

void ShowroomTitle::Update() {
  const DogSelectionManager* showroom = DogSelectionManager::instance;
  Text* label = gameObject().GetComponent<Text>();
  if (!showroom || !label) return;
  const std::size_t vehicle = static_cast<std::size_t>(showroom->ActiveDog);
  // A negative number or one past the list, such as 3 with three titles, clears the label.
  label->text = showroom->ActiveDog >= 0 && vehicle < titles.size() ? titles[vehicle] : "";
}

ARK_REGISTER_COMPONENT(ShowroomTitle, { t.Field("titles", &ShowroomTitle::titles); })

}  // namespace ark
