// Scene and template files: any bytes are read into a scene or refused with SceneFileError.
// The input is the scene file; it may instance the templates T0 and T1, which are the input's
// second and third parts when it holds "\n---\n" separators.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/scene/scene_error.h"
#include "engine/scene/scene_file.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace {

// A record and a component with a field of most kinds, so that inputs reach the value reader.
struct Stop {
  std::string name;
  int minutes = 0;
  std::vector<int> platforms;
};

}  // namespace

template <>
struct ark::RecordTraits<Stop> {
  static void Describe(RecordBuilder<Stop>& r) {
    r.Field("name", &Stop::name);
    r.Field("minutes", &Stop::minutes);
    r.Field("platforms", &Stop::platforms);
  }
};

namespace {

enum class Mode { Idle, Drive, Fly };

class SceneProbe : public ark::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  ark::Vec2 size{0, 0};
  ark::Vec3 offset{0, 0, 0};
  ark::Color tint;
  std::vector<ark::Color> palette;
  Mode mode = Mode::Idle;
  ark::Handle<ark::GameObject> buddy;
  std::vector<int> levels;
  std::vector<ark::Handle<ark::GameObject>> stops;
  ark::OperationBinding action;
  std::vector<Stop> timetable;
  Stop first;

  void Bump() {}
  void SetLevelValue(int) {}
};

}  // namespace

ARK_REGISTER_COMPONENT(SceneProbe, {
  t.Field("flag", &SceneProbe::flag);
  t.Field("count", &SceneProbe::count);
  t.Field("speed", &SceneProbe::speed);
  t.Field("label", &SceneProbe::label);
  t.Field("size", &SceneProbe::size);
  t.Field("offset", &SceneProbe::offset);
  t.Field("tint", &SceneProbe::tint);
  t.Field("palette", &SceneProbe::palette);
  t.Enum("mode", &SceneProbe::mode, {"Idle", "Drive", "Fly"});
  t.Field("buddy", &SceneProbe::buddy);
  t.Field("levels", &SceneProbe::levels);
  t.Field("stops", &SceneProbe::stops);
  t.Field("action", &SceneProbe::action);
  t.Field("timetable", &SceneProbe::timetable);
  t.Field("first", &SceneProbe::first);
  t.Op("Bump", &SceneProbe::Bump);
  t.Op("SetLevelValue", &SceneProbe::SetLevelValue);
})

namespace {

class Silent : public ark::LogSink {
 public:
  void Write(ark::LogLevel, std::string_view) override {}
};

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("fuzz-scene-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "templates");
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Silent silent;
  ark::Log::SetSink(&silent);
  static const bool limited = [] {
    ark::BuildSettings settings;
    settings.scene_object_limit = 20000;  // keeps each run short; the limit itself is checked
    ark::BuildSettings::Install(settings);
    return true;
  }();
  (void)limited;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const auto cut = input.find("\n---\n");
    parts[i] = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 5);
  }
  std::ofstream(Folder() / "Scene.json", std::ios::binary | std::ios::trunc) << parts[0];
  std::ofstream(Folder() / "templates" / "T0.json", std::ios::binary | std::ios::trunc) << parts[1];
  std::ofstream(Folder() / "templates" / "T1.json", std::ios::binary | std::ios::trunc) << parts[2];
  try {
    ark::ReadSceneFile((Folder() / "Scene.json").string(), (Folder() / "templates").string());
  } catch (const ark::SceneFileError&) {
  }
  return 0;
}
