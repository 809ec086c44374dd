#pragma once
// Options for an in-process headless run of the shipped gameplay scene at a fixed frame time and
// seed; callers choose the level, vehicle or free roam.

#include <cstdint>
#include <string>

#include "app/options.h"

namespace ark {

inline Options HeadlessGameplay(const std::string& data_dir, float frame_time, std::uint64_t seed) {
  Options options;
  options.headless = true;
  options.scene = "GamePlay";
  options.data_dir = data_dir;
  options.content_dir = ARK_CONTENT_DIR;
  options.frame_time = frame_time;
  options.seed = seed;
  return options;
}

}  // namespace ark
