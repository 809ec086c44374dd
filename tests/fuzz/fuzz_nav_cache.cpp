// The navigation cache loader, given crafted files (see nav_cache_input.h).

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/navigation/nav_cache.h"
#include "fuzz/nav_cache_input.h"

// Turns the input into cache bytes and a matching call key, writes the bytes to a file named per
// process, and loads it with that key. The stream is a temporary, so the file is complete before
// the loader opens it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("fuzz-navmesh-" + std::to_string(getpid()) + ".bin");
  const ark::CraftedNavCache crafted = ark::CraftNavCache(data, size);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(crafted.bytes.data()),
             static_cast<std::streamsize>(crafted.bytes.size()));
  ark::ReadNavCache(file, crafted.key);
  return 0;
}
