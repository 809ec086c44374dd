// Pedestrians: walking to their area and about on it as a crowd, with the walk cycle in step.

#include <gtest/gtest.h>

#include <vector>

#include "kits/traffic_crowd.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Fifty steps to the second; the step counts in these tests are to be read at that rate, 1000
// steps being 20 s.
constexpr float kStep = 0.02f;

// A 100 m square of ground with a sidewalk 3 m wide along x = 20.
struct Street {
  World world;
  Street() {
    GameObject& ground = world.CreateObject("Ground");
    // The slab is 1 m thick, so its centre at -0.5 puts the walking surface at y = 0, the height
    // at which walkers are placed.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavMeshSource>().size = {100, 1, 100};
    GameObject& sidewalk = world.CreateObject("Sidewalk");
    sidewalk.transform().SetPosition({20, 0, 0});
    auto& volume = sidewalk.AddComponent<NavAreaVolume>();
    volume.size = {3, 2, 80};
    volume.area = "Sidewalk";
    // Built last, once the ground and the sidewalk are in place, because the mesh is made from
    // them. Walkers come later still and find it ready.
    Navigation::Get(world).Build();
  }

  // Makes a walker with one leg whose swing is driven by a named animator parameter. It is
  // activated only after the leg, its animator and the Pedestrian are in place. The leg must stay
  // the first child, as the walk cycle test fetches it by index 0.
  Pedestrian& Walker(Vec3 at) {
    GameObject& man = world.CreateObject("Walker");
    man.SetActive(false);
    man.transform().SetPosition(at);
    GameObject& leg = world.CreateObject("Leg", &man.transform());
    auto& swing = leg.AddComponent<Animator>();
    swing.motion = AnimatorMotion::Rotation;
    swing.onValue = {30, 0, 0};
    swing.pulse = true;
    swing.speedParameter = "InputMagnitude";
    auto& walker = man.AddComponent<Pedestrian>();
    man.SetActive(true);
    return walker;
  }

  void Run(float seconds) {
    // The added half rounds to the nearest whole step. Without it a quotient that comes out as
    // 24.9999 would be cut to 24 steps instead of 25.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.Step(kStep);
  }

  // Searches within 0.6 m with a mask that has just the sidewalk's bit set, so other ground does
  // not count. A point slightly over the edge still passes.
  bool OnSidewalk(Vec3 at) {
    NavMeshHit hit;
    return Navigation::Get(world).SamplePosition(at, 0.6f,
                                                 1 << Navigation::GetAreaFromName("Sidewalk"), hit);
  }
};

TEST(PedestrianTest, WalksOverToTheSidewalkAndStaysOnIt) {
  Street street;
  Pedestrian& walker = street.Walker({0, 0, 0});
  ASSERT_TRUE(walker.walking());
  street.Run(25);
  EXPECT_TRUE(street.OnSidewalk(walker.transform().position())) << walker.transform().position().x;
  // From then on each walk ends on the sidewalk, and it keeps walking.
  const Vec3 before = walker.transform().position();
  int off = 0;
  // Sixty samples half a second apart, 30 s in all. Up to three may be off the sidewalk, and the
  // last must be more than 2 m from the first position, so standing still does not pass.
  for (int i = 0; i < 60; ++i) {
    street.Run(0.5f);
    off += !street.OnSidewalk(walker.transform().position());
  }
  EXPECT_LE(off, 3);
  EXPECT_GT(glm::length(walker.transform().position() - before), 2);
}

TEST(PedestrianTest, TheWalkCycleFollowsThePace) {
  Street street;
  Pedestrian& walker = street.Walker({20, 0, -30});
  const Animator& leg = *walker.transform().GetChild(0)->gameObject().GetComponent<Animator>();
  float fastest = 0;
  for (int i = 0; i < 200; ++i) {
    street.Run(kStep);
    fastest = std::max(fastest, leg.GetFloat("InputMagnitude"));
    // The parameter is the share of full pace: 0 at rest, 1 at walkSpeed. The later check above
    // 0.5 makes sure the walker really moved, as two zeros would agree here as well.
    EXPECT_NEAR(leg.GetFloat("InputMagnitude"), walker.speed() / walker.walkSpeed, 1e-3f);
  }
  EXPECT_GT(fastest, 0.5f);
}

TEST(PedestrianTest, ACrowdOnOneSidewalkKeepsApart) {
  Street street;
  std::vector<Pedestrian*> walkers;
  for (int i = 0; i < 8; ++i) walkers.push_back(&street.Walker({20, 0, -30.0f + i * 1.0f}));
  float closest = 1e9f;
  for (int step = 0; step < 1000; ++step) {
    street.Run(kStep);
    // The eight start 1 m apart in a row; the first 100 steps, 2 s, give them time to spread out.
    // After that each pair is compared once per step, centre to centre.
    if (step < 100) continue;  // they start side by side
    for (std::size_t a = 0; a < walkers.size(); ++a)
      for (std::size_t b = a + 1; b < walkers.size(); ++b)
        closest = std::min(closest, glm::length(walkers[a]->transform().position() -
                                                walkers[b]->transform().position()));
  }
  EXPECT_GT(closest, 0.45f);
}

// Head on along one sidewalk: each notices the other in time and they pass well apart.
TEST(PedestrianTest, TwoWalkingAtEachOtherStepRound) {
  Street street;
  PedestrianCrowd& crowd = PedestrianCrowd::Of(street.world);
  const int north = crowd.Add({20, 0, -12}, 1.3f);
  const int south = crowd.Add({20, 0, 12}, 1.3f);
  Random random;
  // The walkers are put straight into the crowd with no Pedestrian object. Each goal lies 2 m
  // beyond the other's start on the same line, so they have to pass each other near the middle.
  ASSERT_TRUE(crowd.Wander(north, {20, 0, 14}, 0.1f, 5, kAllAreas, random));
  ASSERT_TRUE(crowd.Wander(south, {20, 0, -14}, 0.1f, 5, kAllAreas, random));
  float closest = 1e9f;
  for (int step = 0; step < 1200; ++step) {
    street.world.Step(kStep);
    closest = std::min(closest, glm::length(crowd.Position(north) - crowd.Position(south)));
  }
  EXPECT_GT(crowd.Position(north).z, 10);  // both got by
  EXPECT_LT(crowd.Position(south).z, -10);
  EXPECT_GT(closest, 1.0f);  // well clear, not shoulder to shoulder
}

TEST(PedestrianTest, NoneStopsOnAParkingPlaceInUseButAllMayOnceItIsFree) {
  Street street;
  GameObject& bay = street.world.CreateObject("LoadingBay");
  bay.transform().SetPosition({20, 0, 0});  // the middle of the sidewalk
  GameObject& traffic = street.world.CreateObject("Traffic");
  traffic.AddComponent<AIContoller>().keepClear = {&bay};
  std::vector<Pedestrian*> walkers;
  // The walkers start at z = -35, -21, -7, 7, 21 and 35, so none begins inside the 6 m circle
  // around the bay.
  for (int i = 0; i < 6; ++i) walkers.push_back(&street.Walker({20, 0, -35.0f + i * 14}));
  // Resting spots: where a walker stands still, counted by distance from the bay.
  auto rests_near_bay = [&](float seconds) {
    int near = 0;
    for (int step = 0; step < static_cast<int>(seconds / kStep); ++step) {
      street.Run(kStep);
      for (const Pedestrian* walker : walkers)
        if (walker->speed() < 0.05f &&
            glm::length(walker->transform().position() - bay.transform().position()) < 6)
          ++near;
    }
    return near;
  };
  street.Run(5);  // off their spawn points
  EXPECT_EQ(rests_near_bay(60), 0);
  // The bay remains listed in keepClear and just becomes inactive, after which walkers may rest
  // beside it again.
  bay.SetActive(false);
  EXPECT_GT(rests_near_bay(60), 0);
}

TEST(PedestrianTest, StandsStillWhilePaused) {
  Street street;
  Pedestrian& walker = street.Walker({20, 0, 0});
  street.Run(2);
  street.world.time().SetTimeScale(0);
  const Vec3 at = walker.transform().position();
  street.Run(2);
  // Compared exactly, with no tolerance: the world still takes 100 steps at time scale 0, and not
  // one may move the walker.
  EXPECT_EQ(walker.transform().position(), at);
}

}  // namespace
}  // namespace ark
