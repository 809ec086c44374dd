#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;
class Text;

/// The menu's achievements panel: seven progress achievements, each claimable once per
/// installation for a fixed number of coins. Enabling the panel shows the claim control of each
/// achievement whose condition holds and the tick of each one already claimed; a claim credits
/// the wallet, feeds the congratulation panel's counter and is remembered under "claim1".."claim7".
class Achivements : public Component {
 public:
  static constexpr int kCount = 7;

  int Amounts = 0;                        ///< the wallet figure shown on the panel
  Handle<Text> TotalAmounts;              ///< wallet display (decimal)
  std::vector<Handle<GameObject>> Claim;  ///< per achievement, its claim control
  std::vector<Handle<GameObject>> Tick;   ///< per achievement, the tick shown once claimed
  bool claim1 = false;                    ///< true once the claim control of 1 has been shown
  bool claim2 = false;
  bool claim3 = false;
  bool claim4 = false;
  bool claim5 = false;
  bool claim6 = false;
  bool claim7 = false;
  Handle<GameObject> congurlationpanel;  ///< congratulation panel with a MoneyCounterAuto

  void OnEnable() override;

  void L1_Claim();
  void L2_Claim();
  void L3_Claim();
  void L4_Claim();
  void L5_Claim();
  void L6_Claim();
  void L7_Claim();
  /// Credits `score` coins and starts the congratulation count.
  void CongratulationClaim(int score);

 private:
  /// Claims achievement `number` (1..7) unless the store already holds its claim.
  void ClaimAchievement(int number);
  bool& ShownFlag(int number);
  void ShowWallet(int coins);
  void SetShown(const std::vector<Handle<GameObject>>& list, const char* field, int number,
                bool active) const;
  void Click() const;
};

}  // namespace ark
