#pragma once

#include "platform/component.h"

namespace ark {

class MeshRenderer;

/// Takes a traffic vehicle (back to the pool) or a pedestrian (destroyed) away once it is
/// farther than `clearDistance` from the traffic manager's player, and keeps the manager's
/// population counters right.
class DestroyGameObject : public Component {
 public:
  float clearDistance = 150;  ///< [Units: m]
  Handle<GameObject> myRoot;
  Handle<MeshRenderer> myBody;
  bool isStaticMan = false;
  bool human = false;
  bool vehicle = false;
  bool PoliceChase = false;
  bool isAuto = false;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ark
