#pragma once
// Keeps a world's vehicles on the game's stored fuel and driving-control scheme: installed on
// every world the game plays in, before its vehicles are created.

namespace ark {

class World;

class VehicleStore {
 public:
  static void Install(World& world);
};

}  // namespace ark
