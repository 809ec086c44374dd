// The build settings file: any bytes give settings and error lines, never a crash.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/build_settings_file.h"

// Writes the input to a temporary file and reads it back as build settings. The process id in the
// name keeps parallel runs apart, the unnamed stream closes before the read, and the callback
// supplies no values, so only the file's bytes matter.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("fuzz-config-" + std::to_string(getpid()) + ".toml");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<std::string> errors;
  ark::ReadBuildSettings(
      file, [](const std::string&) { return std::optional<std::string>(); }, errors);
  return 0;
}
