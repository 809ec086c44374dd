/*
 * Maps the 32 layer numbers to names and builds bit masks from names. One shared table holds the
 * names; it starts with built-in ones and can be replaced as a whole by the caller or from a JSON
 * file. An empty entry means the layer has no name.
 */
#include "platform/layers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace ark {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast",
                                              "",        "Water",         "UI"};
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  // Unnamed slots are skipped, so looking up an empty name gives -1 and not slot 3.
  for (int i = 0; i < 32; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Error("Layer mask names the unknown layer '" + std::string(name) +
                 "'; it adds nothing.");
      continue;
    }
    // Layer n sets bit n: with the built-in names, Water (4) and UI (5) give 16 | 32 = 48.
    mask |= 1u << layer;
  }
  return mask;
}

void Layers::SetNames(const std::array<std::string, 32>& names) {
  Names() = names;
}

bool Layers::LoadFile(const std::string& path) {
  std::ifstream in(path);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (in.fail() && !in.eof()) doc = nlohmann::json::value_t::discarded;
  if (doc.is_discarded() || !doc.contains("layers") || !doc["layers"].is_array() ||
      doc["layers"].size() > 32) {
    Log::Error("Layer names file " + path +
               " is missing or not {\"layers\": [up to 32 names]}; the built-in names stay.");
    return false;
  }
  // Starts empty, so slots past the end of a short list, or holding a non-string, lose their
  // earlier names.
  std::array<std::string, 32> names;
  for (std::size_t i = 0; i < doc["layers"].size(); ++i)
    if (doc["layers"][i].is_string()) names[i] = doc["layers"][i].get<std::string>();
  SetNames(names);
  return true;
}

}  // namespace ark
