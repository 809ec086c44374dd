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
