/*
 * Shows the content and hides the consent panel, either when the player agrees or at start when an
 * earlier agreement is stored. Both cases run OnClickContinueButton, so they end in the same
 * state.
 */
#include "frontend/PrivacyPolicy.h"

#include "frontend/menu_actions.h"
#include "platform/application.h"
#include "platform/build_settings.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/registry.h"

namespace ark {

void PrivacyPolicy::Awake() {
  // A link set on the component takes precedence over the build setting.
  if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = BuildSettings::Current().privacy_policy_url;
}

void PrivacyPolicy::Start() {
  if (PlayerPrefs::GetInt(kAgreedKey, 0) == 1) OnClickContinueButton();
}

void PrivacyPolicy::OnClickContinueButton() {
  ShowObject(*this, Game, "Game", true);
  PlayerPrefs::SetInt(kAgreedKey, 1);
  // Hides the panel's own object, so it comes after the content is shown and the agreement is
  // stored.
  gameObject().SetActive(false);
}

void PrivacyPolicy::OnClickQuitButton() {
  Application::Quit();
}

void PrivacyPolicy::OnClickPrivayButton() {
  Application::OpenURL(PrivacyPolicyLink);
}

ARK_REGISTER_COMPONENT(PrivacyPolicy, {
  t.Field("Game", &PrivacyPolicy::Game);
  t.Field("PrivacyPolicyLink", &PrivacyPolicy::PrivacyPolicyLink);
  t.Op("OnClickContinueButton", &PrivacyPolicy::OnClickContinueButton);
  t.Op("OnClickQuitButton", &PrivacyPolicy::OnClickQuitButton);
  t.Op("OnClickPrivayButton", &PrivacyPolicy::OnClickPrivayButton);
})

}  // namespace ark
