// Scenario scripts: any text parses into commands and line errors, never a crash.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<ark::ScriptError> errors;
  ark::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", errors);
  return 0;
}
