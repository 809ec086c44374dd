// Loading a large generated scene: 10,000 objects with three components each, a third of the
// components holding references by id or path.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene_director.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {
namespace {

class BenchMover : public Component {
 public:
  float speed = 0;
  Vec3 direction{0, 0, 1};
  bool loop = false;
};

class BenchLabel : public Component {
 public:
  std::string label;
  int level = 0;
  Color tint;
};

class BenchLink : public Component {
 public:
  Handle<GameObject> target;
  std::vector<int> stops;
};

}  // namespace

ARK_REGISTER_COMPONENT(BenchMover, {
  t.Field("speed", &BenchMover::speed);
  t.Field("direction", &BenchMover::direction);
  t.Field("loop", &BenchMover::loop);
})
ARK_REGISTER_COMPONENT(BenchLabel, {
  t.Field("label", &BenchLabel::label);
  t.Field("level", &BenchLabel::level);
  t.Field("tint", &BenchLabel::tint);
})
ARK_REGISTER_COMPONENT(BenchLink, {
  t.Field("target", &BenchLink::target);
  t.Field("stops", &BenchLink::stops);
})

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 100;  // the group's root and 99 children

// Appends rather than prepends: g++ 12 at -O3 warns falsely about "a" + std::to_string(n).
std::string Numbered(std::string prefix, int number) {
  return prefix += std::to_string(number);
}

nlohmann::json Components(int group, int i) {
  using nlohmann::json;
  const std::string name = Numbered(Numbered("G", group) + "_", i);
  // Each child points at its group's root by path, each root at the previous root by id.
  const std::string target = i > 0       ? Numbered("Group", group)
                             : group > 0 ? Numbered("#g", group - 1)
                                         : std::string("Group0");
  return json::array({
      {{"type", "BenchMover"},
       {"fields", {{"speed", 1.5 + i}, {"direction", {0, 0, 1}}, {"loop", i % 2 == 0}}}},
      {{"type", "BenchLabel"}, {"fields", {{"label", name}, {"level", i}, {"tint", "#ff8000"}}}},
      {{"type", "BenchLink"}, {"fields", {{"target", target}, {"stops", {1, 2, 3}}}}},
  });
}

std::string WriteScene() {
  using nlohmann::json;
  json objects = json::array();
  for (int g = 0; g < kGroups; ++g) {
    json children = json::array();
    for (int i = 1; i < kPerGroup; ++i)
      children.push_back({{"name", Numbered("Child", i)},
                          {"position", {i, 0, g}},
                          {"rotation", {0, i, 0}},
                          {"components", Components(g, i)}});
    objects.push_back({{"name", Numbered("Group", g)},
                       {"id", Numbered("g", g)},
                       {"components", Components(g, 0)},
                       {"children", children}});
  }
  const auto path = std::filesystem::temp_directory_path() / "ark_scene_bench_10k.json";
  std::ofstream(path) << json{{"objects", objects}}.dump(1);
  return path.string();
}

void BM_SceneLoad10k(benchmark::State& state) {
  const std::string path = WriteScene();
  Log::SetLevel(LogLevel::Error);  // the load's information line is not part of the figure
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    SceneDirector& director = SceneDirector::Install(*world, ARK_CONTENT_DIR);
    state.ResumeTiming();
    if (!director.LoadFile(path)) state.SkipWithError(director.lastError().c_str());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  Log::SetLevel(LogLevel::Info);
  state.counters["objects"] = kGroups * kPerGroup;
  std::filesystem::remove(path);
}
BENCHMARK(BM_SceneLoad10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ark
