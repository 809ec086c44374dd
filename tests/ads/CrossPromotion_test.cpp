/*
 * Presses CrossPromotion's operation in a small world built in code: the first entry of AdsArray
 * opens and the other panels stay closed. An empty array, or a first entry whose object has been
 * destroyed, ends in a logged error.
 */
#include "ads/CrossPromotion.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

TEST(CrossPromotionTest, OpensOnlyTheFirstPanel) {
  World world;
  CrossPromotion& promotion = world.CreateObject("Promo").AddComponent<CrossPromotion>();
  for (const char* name : {"House Ad 1", "House Ad 2", "House Ad 3"}) {
    GameObject& panel = world.CreateObject(name);
    panel.SetActive(false);
    promotion.AdsArray.push_back(&panel);
  }
  // The second press finds the first panel already open, so a toggle or a step on to the next
  // panel would fail here.
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(CallOperation(promotion, "CallCrossPromoAd"));
    EXPECT_TRUE(promotion.AdsArray[0]->activeSelf());
    EXPECT_FALSE(promotion.AdsArray[1]->activeSelf());
    EXPECT_FALSE(promotion.AdsArray[2]->activeSelf());
  }
}

TEST(CrossPromotionTest, MissingFirstPanelIsReported) {
  World world;
  LogCapture log;
  CrossPromotion& promotion = world.CreateObject("Promo").AddComponent<CrossPromotion>();
  promotion.CallCrossPromoAd();
  EXPECT_TRUE(log.ContainsError("CrossPromotion on 'Promo': AdsArray has no first panel"));

  log.Clear();
  GameObject& gone = world.CreateObject("House Ad");
  promotion.AdsArray.push_back(&gone);
  // The array still has one entry, but its object is gone: a dead reference, not an empty list.
  world.DestroyImmediate(gone);
  promotion.CallCrossPromoAd();
  EXPECT_TRUE(log.ContainsError("AdsArray has no first panel"));
}

}  // namespace ark
