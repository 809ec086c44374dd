/*
 * Checks navigation from scene to answer: ground sources and area volumes are placed in a World,
 * Navigation builds a mesh from them, and path and nearest-point queries are compared with
 * hand-worked positions. Queries build the mesh on demand, so several tests never call Build
 * themselves. The input tests spoil one source or volume at a time and look for the logged error
 * and for what is left of the mesh. The cache tests open fresh worlds over one temporary
 * directory, so the file one build writes is what the next build finds, and then damage that file
 * between builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/navigation/nav_cache.h"
#include "engine/navigation/nav_hash.h"
#include "fuzz/nav_cache_input.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

namespace fs = std::filesystem;

// Half a cell of slack for the voxel grid the mesh is built on.
constexpr float kGridSlack = 0.35f;

// Axis-aligned box in world space, used as the expected extent of a road. Contains widens each
// face by kGridSlack, so a road 6 wide centred on x = 25 accepts x from 21.65 to 28.35.
struct Box {
  Vec3 centre;
  Vec3 size;
  bool Contains(Vec3 p) const {
    const Vec3 d = glm::abs(p - centre) - size * 0.5f;
    return d.x <= kGridSlack && d.y <= kGridSlack && d.z <= kGridSlack;
  }
};

/// A flat ground whose top is at y = 0, with roads painted on it.
class NavScene {
 public:
  explicit NavScene(World& world) : world_(world) {}

  // The given centre is the middle of the top surface, not of the box. The box is 1 high, so its
  // object sits 0.5 lower to bring the top to centre.y.
  NavMeshSource& Ground(Vec3 centre, Vec2 extent, std::string name = "Ground") {
    auto& s = world_.CreateObject(std::move(name)).AddComponent<NavMeshSource>();
    s.transform().SetPosition(centre + Vec3(0, -0.5f, 0));
    s.size = {extent.x, 1, extent.y};
    return s;
  }
  // A volume 2 high centred at y = 0 reaches from -1 to 1, so the ground's top surface lies well
  // inside it. The returned Box has the same extent, ready for ExpectFollowsRoads.
  Box Road(Vec3 centre, Vec3 size) {
    auto& v = world_.CreateObject("Road").AddComponent<NavAreaVolume>();
    v.transform().SetPosition(centre);
    v.size = size;
    v.area = "Road";
    return {centre, size};
  }

 private:
  World& world_;
};

// Query masks hold one bit per area index, so Road at index 3 gives 8. The name must be a known
// one: an unknown name yields -1, which is not a valid shift count.
int RoadMask() {
  return 1 << Navigation::GetAreaFromName("Road");
}

TEST(NavAreasTest, NamesMapToIndicesAndComponentsAreRegistered) {
  EXPECT_EQ(Navigation::GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(Navigation::GetAreaFromName("Not Walkable"), 1);
  EXPECT_EQ(Navigation::GetAreaFromName("Jump"), 2);
  EXPECT_EQ(Navigation::GetAreaFromName("Road"), 3);
  // Area names are case-sensitive, and a name that matches nothing gives -1 rather than falling
  // back to index 0, Walkable.
  EXPECT_EQ(Navigation::GetAreaFromName("road"), -1);
  EXPECT_EQ(Navigation::GetAreaFromName(""), -1);
  for (const char* type : {"NavMeshSource", "NavAreaVolume"}) {
    const TypeInfo* info = Registry::Instance().Find(type);
    // Must be an ASSERT, since the next lines dereference info.
    ASSERT_NE(info, nullptr) << type;
    EXPECT_NE(info->FindField("size"), nullptr);
    EXPECT_NE(info->FindField("area"), nullptr);
  }
}

class NavPathTest : public testing::Test {
 protected:
  // Declared first because scene and nav are both initialised from it, and members are initialised
  // in the order of declaration.
  World world;
  NavScene scene{world};
  Navigation& nav = Navigation::Get(world);
};

// Every corner on a road, and every leg inside one road box, so the route never leaves it.
void ExpectFollowsRoads(const NavMeshPath& path, const std::vector<Box>& roads) {
  // Written as i + 1 < size so that an empty path does not wrap the unsigned count. A path with
  // fewer than two corners has no legs and passes unchecked, so callers assert the corner count
  // first.
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i], b = path.corners[i + 1];
    // Both ends must lie in the same box. A box is convex, so the straight leg between them then
    // stays inside too; ends in two different boxes could cut across open ground.
    const bool inside = std::any_of(roads.begin(), roads.end(),
                                    [&](const Box& r) { return r.Contains(a) && r.Contains(b); });
    EXPECT_TRUE(inside) << "leg " << i << " from (" << a.x << ", " << a.z << ") to (" << b.x << ", "
                        << b.z << ") leaves the road";
  }
}

TEST_F(NavPathTest, RoadMaskedPathFollowsTheRoad) {
  scene.Ground({0, 0, 0}, {80, 80});
  // An L: west-east along z = 25, then north-south along x = 25.
  const std::vector<Box> roads = {scene.Road({0, 0, 25}, {56, 2, 6}),
                                  scene.Road({25, 0, 0}, {6, 2, 56})};
  // One end on each arm of the L. The arms overlap only where x and z both run from 22 to 28, so
  // the corner joining the two legs has to fall in that square to count as inside both roads.
  const Vec3 start{-25, 0, 25}, goal{25, 0, -25};

  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath(start, goal, RoadMask(), path));  // builds on first use
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);  // it must turn at the bend
  EXPECT_LT(glm::distance(path.corners.front(), start), 0.5f);
  EXPECT_LT(glm::distance(path.corners.back(), goal), 0.5f);
  ExpectFollowsRoads(path, roads);

  // Over every area the route cuts straight across the ground.
  NavMeshPath direct;
  ASSERT_TRUE(nav.CalculatePath(start, goal, kAllAreas, direct));
  EXPECT_EQ(direct.status, NavMeshPathStatus::Complete);
  EXPECT_EQ(direct.corners.size(), 2u);
}

TEST_F(NavPathTest, StraightRoadGivesItsTwoEnds) {
  scene.Ground({0, 0, 0}, {60, 60});
  const Box road = scene.Road({0, 0, 0}, {6, 2, 50});
  nav.Build();
  NavMeshPath path;
  // The goal is 1 off the centre line but still within the road's half width of 3, so the straight
  // line between the ends needs no corner in between.
  ASSERT_TRUE(nav.CalculatePath({0, 0, -22}, {1, 0, 22}, RoadMask(), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_EQ(path.corners.size(), 2u);
  ExpectFollowsRoads(path, {road});
}

TEST_F(NavPathTest, NearestPointHonoursTheAreaMaskAndDistance) {
  scene.Ground({0, 0, 0}, {60, 60});
  scene.Road({0, 0, 0}, {6, 2, 50});  // edges at x = -3 and x = 3
  const Vec3 off_road{5, 0, 0};       // two units beyond the edge
  struct Case {
    const char* name;
    int mask;
    float distance;
    bool found;
    float x;  // expected position.x when found
  };
  // The point is 2 from the road's edge: a reach of 1 misses the road, while 2.5 finds it and
  // answers with the edge at x = 3. With every area allowed the point is already on the mesh and
  // keeps x = 5. An empty mask or a negative distance finds nothing.
  const Case cases[] = {
      {"road within 1", RoadMask(), 1, false, 0},     {"all areas within 1", kAllAreas, 1, true, 5},
      {"road within 2.5", RoadMask(), 2.5f, true, 3}, {"no area", 0, 10, false, 0},
      {"negative distance", kAllAreas, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    EXPECT_EQ(nav.SamplePosition(off_road, c.distance, c.mask, hit), c.found);
    // The flag in the result has to agree with the return value on failure as well, because hit
    // starts out fresh in each case.
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit.position.x, c.x, kGridSlack);
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    EXPECT_LE(hit.distance, c.distance);
    // The mask reported for the hit may hold no bit that the caller did not ask for.
    EXPECT_EQ(hit.mask & c.mask, hit.mask);
  }
  NavMeshHit hit;
  // The query point floats 1 above the road, within the reach of 2. The result's area is an index,
  // to be compared with GetAreaFromName and not with RoadMask.
  ASSERT_TRUE(nav.SamplePosition({0, 1, 10}, 2, RoadMask(), hit));
  EXPECT_EQ(hit.area, Navigation::GetAreaFromName("Road"));
}

TEST_F(NavPathTest, NoRouteGivesNoCornersAndIsNotComplete) {
  scene.Ground({-20, 0, 0}, {20, 20}, "West");
  scene.Ground({20, 0, 0}, {20, 20}, "East");  // twenty metres of nothing between them
  struct Case {
    const char* name;
    Vec3 from, to;
  };
  // West covers x from -30 to -10 and East from 10 to 30, so x = 0 is 10 away from either. The
  // cases fail in turn for lack of a connection, for an end that is off the mesh, and for a NaN
  // coordinate.
  const Case cases[] = {
      {"goal on another island", {-20, 0, 0}, {20, 0, 0}},
      {"goal off the mesh", {-20, 0, 0}, {0, 0, 0}},
      {"start off the mesh", {0, 0, 0}, {-20, 0, 0}},
      {"goal far above", {-20, 0, 0}, {-20, 30, 0}},
      {"not finite", {-20, 0, 0}, {NAN, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshPath path;
    // Filled with a stale corner and a Complete status, so the checks below prove that a failed
    // call resets both instead of leaving the last answer in place.
    path.corners = {{1, 2, 3}};
    path.status = NavMeshPathStatus::Complete;
    EXPECT_FALSE(nav.CalculatePath(c.from, c.to, kAllAreas, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  }
}

TEST_F(NavPathTest, NotWalkableVolumeCutsTheSurface) {
  scene.Ground({0, 0, 0}, {60, 60});
  auto& hole = world.CreateObject("Pond").AddComponent<NavAreaVolume>();
  hole.size = {10, 2, 30};
  hole.area = "Not Walkable";
  NavMeshHit hit;
  // The pond is 10 wide, so the nearest walkable ground is at least 5 from its middle, beyond the
  // reach of 4.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 4, kAllAreas, hit));
  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // The forbidden area is shrunk by the grid slack, to |x| < 4.65 and |z| < 14.65, because a
  // corner that hugs the pond's rim may land slightly inside it. More than two corners shows that
  // the route bends.
  for (const Vec3& c : path.corners)  // around the pond, never across it
    EXPECT_FALSE(std::abs(c.x) < 5 - kGridSlack && std::abs(c.z) < 15 - kGridSlack);
  EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(NavPathTest, EmptySceneAnswersNothing) {
  NavMeshHit hit;
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 100, kAllAreas, hit));
  NavMeshPath path;
  EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 0}, kAllAreas, path));
  // A build that finds no geometry still counts as built, and the queries above were enough to
  // trigger it.
  EXPECT_TRUE(nav.built());
  EXPECT_EQ(&Navigation::Get(world), &nav);
}

TEST_F(NavPathTest, SourcesArePosedByTheirTransforms) {
  // A 40 x 4 m slab turned a quarter round: it runs along x at z = 30, its top at y = 5.
  auto& slab = world.CreateObject("Slab").AddComponent<NavMeshSource>();
  slab.size = {4, 1, 40};
  slab.transform().SetPosition({0, 4.5f, 30});
  slab.transform().SetEulerAngles({0, 90, 0});
  // A mirrored quad (negative scale) stays walkable side up.
  auto& quad = world.CreateObject("Quad").AddComponent<NavMeshSource>();
  quad.vertices = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}};
  // Corner order decides which side is up: the first triangle's edges (0, 0, 20) and (20, 0, 20)
  // have the cross product (0, 400, 0), pointing up. Mirroring along x reverses the order, so the
  // build has to allow for a negative scale.
  quad.indices = {0, 1, 2, 0, 2, 3};
  quad.transform().SetLocalScale({-1, 1, 1});
  quad.transform().SetPosition({-5, 0, -5});
  // Seen from below, a quad faces down and gives no surface.
  auto& upside_down = world.CreateObject("Ceiling").AddComponent<NavMeshSource>();
  upside_down.vertices = quad.vertices;
  upside_down.indices = {0, 2, 1, 0, 3, 2};
  upside_down.transform().SetPosition({40, 0, -20});

  NavMeshHit hit;
  // x = 15 is on the slab only if the rotation is applied; unturned, it would reach just from x =
  // -2 to 2.
  ASSERT_TRUE(nav.SamplePosition({15, 5.5f, 30}, 1, kAllAreas, hit));
  EXPECT_NEAR(hit.position.y, 5, 0.25f);
  // The turned slab ends at z = 32, which is 4 away. Unturned it would run to z = 50 and be found
  // here.
  EXPECT_FALSE(nav.SamplePosition({0, 5, 36}, 2, kAllAreas, hit));
  // Scaling by -1 and moving by -5 puts the quad at x from -25 to -5 and z from -5 to 15, so this
  // is its middle.
  EXPECT_TRUE(nav.SamplePosition({-15, 0, 5}, 0.5f, kAllAreas, hit));
  // The middle of the downward-facing quad, which would be found if its winding were ignored.
  EXPECT_FALSE(nav.SamplePosition({50, 0, -10}, 2, kAllAreas, hit));
}

TEST(NavInputTest, DegenerateSourcesAreRefusedByName) {
  struct Case {
    const char* problem;
    // Breaks one thing on a source that is otherwise a valid box, so the error can only come from
    // that change.
    std::function<void(NavMeshSource&)> spoil;
    const char* error;
  };
  const Case cases[] = {
      {"index out of range",
       [](NavMeshSource& s) {
         s.vertices = {{0, 0, 0}, {0, 0, 9}, {9, 0, 9}};
         // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
         s.indices = {0, 1, 3};
       },
       "outside the 3 vertices"},
      {"negative index",
       [](NavMeshSource& s) {
         s.vertices = {{0, 0, 0}, {0, 0, 9}, {9, 0, 9}};
         s.indices = {0, -1, 2};
       },
       "index -1"},
      {"two indices",
       [](NavMeshSource& s) {
         s.vertices = {{0, 0, 0}, {0, 0, 9}};
         s.indices = {0, 1};
       },
       "fewer than one triangle"},
      {"vertices without indices",
       [](NavMeshSource& s) {
         s.vertices = {{0, 0, 0}};
       },
       "fewer than one triangle"},
      {"partial triangle",
       [](NavMeshSource& s) {
         s.vertices = {{0, 0, 0}, {0, 0, 9}, {9, 0, 9}};
         s.indices = {0, 1, 2, 0};
       },
       "not a multiple of 3"},
      {"NaN vertex",
       [](NavMeshSource& s) {
         s.vertices = {{0, 0, 0}, {0, NAN, 9}, {9, 0, 9}};
         s.indices = {0, 1, 2};
       },
       "vertex 1 is not finite"},
      {"zero box",
       [](NavMeshSource& s) {
         s.size = {10, 0, 10};
       },
       "must be positive"},
      {"negative box",
       [](NavMeshSource& s) {
         s.size = {-10, 1, 10};
       },
       "must be positive"},
      {"unknown area", [](NavMeshSource& s) { s.area = "Lava"; }, "unknown area 'Lava'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    World world;
    NavScene(world).Ground({0, 0, 0}, {20, 20});
    auto& bad = world.CreateObject("Broken").AddComponent<NavMeshSource>();
    // The mesh cases keep this valid size, and still no surface may appear at the source: a broken
    // mesh must not fall back to its box.
    bad.size = {20, 1, 20};
    bad.transform().SetPosition({100, -0.5f, 100});
    c.spoil(bad);
    // Has to exist before Build, which is where the sources are checked and the errors logged.
    LogCapture log;
    Navigation& nav = Navigation::Get(world);
    nav.Build();
    EXPECT_TRUE(log.ContainsError("NavMeshSource on 'Broken'"));
    EXPECT_TRUE(log.ContainsError(c.error));
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 1, kAllAreas, hit)) << "the good ground is kept";
    // The broken source sits at x = z = 100, far outside the good ground's reach of 10, so a hit
    // here could only come from the broken source.
    EXPECT_FALSE(nav.SamplePosition({100, 0, 100}, 5, kAllAreas, hit));
  }
}

TEST(NavInputTest, DegenerateVolumesAreRefusedByName) {
  // The three tuples must have one type for the braced list to work, which holds because
  // std::tuple deduces const char* from the literals. The NaN size matters because NaN compares
  // false with everything, so a plain size <= 0 test would let it pass.
  for (const auto& [size, area, error] :
       {std::tuple{Vec3(0, 2, 10), "Road", "must be positive"},
        std::tuple{Vec3(NAN, 2, 10), "Road", "must be positive"},
        std::tuple{Vec3(10, 2, 10), "Motorway", "unknown area 'Motorway'"}}) {
    World world;
    NavScene(world).Ground({0, 0, 0}, {20, 20});
    auto& volume = world.CreateObject("Paint").AddComponent<NavAreaVolume>();
    volume.size = size;
    volume.area = area;
    LogCapture log;
    Navigation::Get(world).Build();
    EXPECT_TRUE(log.ContainsError("NavAreaVolume on 'Paint'")) << error;
    EXPECT_TRUE(log.ContainsError(error)) << error;
  }
}

TEST(NavInputTest, InactiveAndDisabledSourcesAreLeftOut) {
  World world;
  NavScene scene(world);
  // Two separate switches are covered: here the whole object is inactive, on the next line only
  // the component is disabled. The grounds are 20 wide and 40 apart, so a search of 1 cannot reach
  // a neighbour.
  scene.Ground({0, 0, 0}, {20, 20}, "Off").gameObject().SetActive(false);
  scene.Ground({40, 0, 0}, {20, 20}, "Disabled").SetEnabled(false);
  scene.Ground({80, 0, 0}, {20, 20}, "On");
  Navigation& nav = Navigation::Get(world);
  NavMeshHit hit;
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1, kAllAreas, hit));
  EXPECT_FALSE(nav.SamplePosition({40, 0, 0}, 1, kAllAreas, hit));
  EXPECT_TRUE(nav.SamplePosition({80, 0, 0}, 1, kAllAreas, hit));
}

TEST(NavInputTest, GeometryTooWideForTheTileGridIsRefused) {
  World world;
  NavScene scene(world);
  scene.Ground({0, 0, 0}, {20, 20});
  scene.Ground({50000, 0, 50000}, {20, 20}, "FarAway");
  LogCapture log;
  Navigation& nav = Navigation::Get(world);
  nav.Build();
  EXPECT_TRUE(log.ContainsError("too wide"));
  NavMeshHit hit;
  // Excess width refuses the whole build, so even the ground at the origin is gone. A single
  // degenerate source, by contrast, is dropped alone.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1, kAllAreas, hit));
}

// Offsets in a cache file: its header, then each tile's size and Detour's tile header.
constexpr std::streamoff kFileHeader = 72;
// This offset and the next count from the start of the tile header, which follows the tile's
// 4-byte size. The first tile's x is therefore at 72 + 4 + 8 = 84 in the file, and its polygon
// count at 100.
constexpr std::streamoff kTileX = 8;
constexpr std::streamoff kTilePolyCount = 24;

// Rewrites one int of the first tile's header and the checksum over the tiles, as a crafted
// file would.
void SetTileCountAndChecksum(const fs::path& file, std::streamoff field, std::int32_t value) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Closed before the same path is opened again for writing below.
  in.close();
  std::memcpy(&bytes[kFileHeader + 4 + field], &value, sizeof value);
  // The checksum covers everything after the file header and fills that header's last 8 bytes, 64
  // to 71. Without this update the file would fail on its checksum and the altered tile field
  // would never be looked at.
  NavHasher hash;
  hash.Add(reinterpret_cast<const unsigned char*>(bytes.data()) + kFileHeader,
           bytes.size() - kFileHeader);
  const std::uint64_t checksum = hash.value();
  std::memcpy(&bytes[kFileHeader - 8], &checksum, sizeof checksum);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(NavCacheFolder, KeepsTheEightMostRecentFiles) {
  TempDir dir;
  for (int i = 0; i < 12; ++i) {
    std::ofstream(dir.path() / ("navmesh-old" + std::to_string(i) + ".bin")) << "x";
    // Ages are set by hand because files written in one burst could share a timestamp. They run
    // from 100 hours for old0 down to 89 for old11, so a higher number means a newer file.
    fs::last_write_time(dir.path() / ("navmesh-old" + std::to_string(i) + ".bin"),
                        fs::file_time_type::clock::now() - std::chrono::hours(100 - i));
  }
  std::ofstream(dir.path() / "unrelated.txt") << "kept";
  World world;
  NavScene(world).Ground({0, 0, 0}, {20, 20});
  Navigation& nav = Navigation::Get(world);
  nav.SetCacheDirectory(dir.path().string());
  nav.Build();
  // The new mesh file and the seven newest old ones, old5 to old11, make eight; unrelated.txt is
  // the ninth, as files that are not meshes are neither counted nor removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 9);
  EXPECT_TRUE(fs::exists(dir.path() / "navmesh-old5.bin")) << "the seventh most recent old file";
  EXPECT_FALSE(fs::exists(dir.path() / "navmesh-old4.bin"));
  EXPECT_TRUE(fs::exists(dir.path() / "unrelated.txt"));
}

// Crafted cache files that once crashed the loader (found by the fuzz target) are refused.
TEST(NavCacheFile, CraftedFilesThatOnceCrashedAreRefused) {
  TempDir dir;
  const fs::path regressions = fs::path(ARK_TEST_FIXTURES) / "../fuzz/regressions/nav_cache";
  // Guards against an empty regression folder, with which the loop would check nothing and the
  // test would still pass.
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(regressions)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const CraftedNavCache crafted =
        CraftNavCache(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const fs::path file = dir.path() / "navmesh.bin";
    // Each input overwrites the same file, hence trunc. The stream is a temporary, so it is
    // flushed and closed at the end of the statement, before ReadNavCache opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(crafted.bytes.data()),
               static_cast<std::streamsize>(crafted.bytes.size()));
    EXPECT_EQ(ReadNavCache(file, crafted.key).outcome, NavCacheRead::Unusable) << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

// Fixture whose scenes share one directory within a test. GoogleTest makes a new fixture for each
// test, so no cache file carries over from one test to another.
class NavCacheTest : public testing::Test {
 protected:
  /// A fresh world holding the same ground and road, with the road moved by `road_shift`.
  struct Scene {
    World world;
    Navigation& nav = Navigation::Get(world);
  };
  // Returned by pointer because Scene holds a reference tied to its own world and must stay where
  // it was made. The directory is set before anything is built, so the first build already uses
  // the cache.
  std::unique_ptr<Scene> Open(float road_shift = 0) {
    auto s = std::make_unique<Scene>();
    NavScene scene(s->world);
    scene.Ground({0, 0, 0}, {60, 60});
    scene.Road({road_shift, 0, 0}, {6, 2, 50});
    s->nav.SetCacheDirectory(dir.path().string());
    return s;
  }
  std::vector<fs::path> CacheFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path());
    return files;
  }
  // The return value is dropped because callers judge the path by its status.
  static NavMeshPath RoadPath(Navigation& nav) {
    NavMeshPath path;
    nav.CalculatePath({0, 0, -20}, {0, 0, 20}, RoadMask(), path);
    return path;
  }

  TempDir dir;
};

TEST_F(NavCacheTest, SameInputsLoadFromDiskAndChangedInputsRebuild) {
  auto first = Open();
  first->nav.Build();
  EXPECT_FALSE(first->nav.lastBuild().fromCache);
  EXPECT_GT(first->nav.lastBuild().tiles, 0);
  ASSERT_EQ(CacheFiles().size(), 1u);
  const NavMeshPath built = RoadPath(first->nav);
  // Makes sure there is a real route to compare with; two failed queries would also have equal
  // corners.
  ASSERT_EQ(built.status, NavMeshPathStatus::Complete);

  auto second = Open();
  LogCapture log;
  second->nav.Build();
  EXPECT_TRUE(second->nav.lastBuild().fromCache);
  EXPECT_EQ(second->nav.lastBuild().tiles, first->nav.lastBuild().tiles);
  EXPECT_TRUE(log.Contains("loaded"));
  const NavMeshPath loaded = RoadPath(second->nav);
  EXPECT_EQ(loaded.status, NavMeshPathStatus::Complete);
  // Exact equality is intended: the loaded mesh has to give the very same floats, not merely a
  // similar route.
  EXPECT_EQ(loaded.corners, built.corners);

  auto moved = Open(2);
  moved->nav.Build();
  EXPECT_FALSE(moved->nav.lastBuild().fromCache);
  // The changed inputs get a file of their own, and the one for the first scene stays beside it.
  EXPECT_EQ(CacheFiles().size(), 2u);
  NavMeshHit hit;
  // The road moved by 2 covers x from -1 to 5. In the old place its edge at 3 would be 1.5 away,
  // out of reach of 0.5, so a stale mesh would fail here.
  EXPECT_TRUE(moved->nav.SamplePosition({4.5f, 0, 0}, 0.5f, RoadMask(), hit));
}

TEST_F(NavCacheTest, DamagedFileIsIgnoredRebuiltAndOverwritten) {
  Open()->nav.Build();
  ASSERT_EQ(CacheFiles().size(), 1u);
  const fs::path file = CacheFiles().front();
  // Taken while the file is intact: it places the flipped byte 100 from the end and later shows
  // that the rebuilt file is full length again.
  const auto original_size = fs::file_size(file);
  struct Case {
    const char* damage;
    std::function<void(const fs::path&)> apply;
  };
  // XOR with a nonzero value changes the byte whatever it was. Opening for both reading and
  // writing keeps the rest of the file, and the second seek is needed because reading moved the
  // position on by one.
  const auto flip_byte = [](const fs::path& f, std::streamoff at) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekg(at);
    const char c = static_cast<char>(io.get() ^ 0x5A);
    io.seekp(at);
    io.put(c);
  };
  const Case cases[] = {
      {"flipped byte in a tile",
       [&](const fs::path& f) { flip_byte(f, static_cast<std::streamoff>(original_size) - 100); }},
      {"flipped byte in the header", [&](const fs::path& f) { flip_byte(f, 3); }},
      {"other inputs' key", [&](const fs::path& f) { flip_byte(f, 17); }},
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "not a mesh"; }},
      {"tile counts beyond its data, checksum made to match",
       [](const fs::path& f) { SetTileCountAndChecksum(f, kTilePolyCount, 30000); }},
      {"tile in another grid cell, checksum made to match",
       [](const fs::path& f) { SetTileCountAndChecksum(f, kTileX, 7); }},
  };
  // Each case starts from an intact file because the previous round's rebuild has replaced the
  // damaged one, so the order of the cases does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    c.apply(file);
    {
      auto scene = Open();
      LogCapture log;
      scene->nav.Build();
      EXPECT_FALSE(scene->nav.lastBuild().fromCache);
      EXPECT_TRUE(log.Contains("unusable"));
      EXPECT_FALSE(log.ContainsError("unusable")) << "a cache miss is not an error";
      EXPECT_EQ(RoadPath(scene->nav).status, NavMeshPathStatus::Complete);
    }
    EXPECT_EQ(fs::file_size(file), original_size) << "the file is rewritten";
    // Matching size alone would not prove the rewrite good, so a further scene has to load from
    // it. This also leaves the file ready for the next case.
    auto again = Open();
    again->nav.Build();
    EXPECT_TRUE(again->nav.lastBuild().fromCache);
  }
}

TEST_F(NavCacheTest, UnwritableDirectoryStillBuilds) {
  // A regular file stands where a parent directory is needed, so creating "cache" below it fails
  // for every user, which permission bits alone would not ensure.
  const fs::path blocked = dir.path() / "file";
  std::ofstream(blocked) << "in the way";
  World world;
  NavScene(world).Ground({0, 0, 0}, {20, 20});
  Navigation& nav = Navigation::Get(world);
  nav.SetCacheDirectory((blocked / "cache").string());
  LogCapture log;
  nav.Build();
  // Failing to save is logged as an error, unlike an unusable file, but the mesh in memory still
  // answers queries.
  EXPECT_TRUE(log.ContainsError("built again next time"));
  NavMeshHit hit;
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 1, kAllAreas, hit));
}

}  // namespace
}  // namespace ark
