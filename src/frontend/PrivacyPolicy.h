#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// The consent panel in front of the menu: it stays up until the player agrees once; the
/// agreement is kept under "PolicyAgreed".
class PrivacyPolicy : public Component {
 public:
  static constexpr const char* kAgreedKey = "PolicyAgreed";

  Handle<GameObject> Game;  ///< the content shown once consent is given
  /// Address of the privacy-policy document; the build setting when left empty.
  std::string PrivacyPolicyLink;

  void Awake() override;
  void Start() override;

  void OnClickContinueButton();
  void OnClickQuitButton();
  void OnClickPrivayButton();
};

}  // namespace ark
