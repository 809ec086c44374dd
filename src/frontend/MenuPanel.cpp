/*
 * Opens and closes a panel by switching its own object on or off, with a click.
 */
#include "frontend/MenuPanel.h"

#include "frontend/menu_actions.h"
#include "platform/game_object.h"

namespace ark {

void MenuPanel::Open() {
  gameObject().SetActive(true);
  PlayClick(*this);
}

void MenuPanel::Close() {
  gameObject().SetActive(false);
  PlayClick(*this);
}

void MenuPanel::GoBack() {
  if (back.empty()) {
    Close();
    return;
  }
  // The bindings run in list order and replace Close, so they must hide the panel themselves if it
  // is to go.
  for (const OperationBinding& binding : back) binding.Invoke();
}

ARK_REGISTER_COMPONENT(MenuPanel, {
  t.Field("back", &MenuPanel::back);
  t.Op("Open", &MenuPanel::Open);
  t.Op("Close", &MenuPanel::Close);
  t.Op("GoBack", &MenuPanel::GoBack);
})

}  // namespace ark
