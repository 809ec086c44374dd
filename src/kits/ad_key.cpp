/*
 * Checks a key's length and alphabet and words the first fault found, giving counts and positions
 * but never the key's own characters.
 */
#include "kits/ad_key.h"

#include <cstddef>

namespace ark {
namespace {

constexpr std::size_t kKeyLength = 86;

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

std::string AdKeyFault(std::string_view key) {
  if (key.empty()) return "it is empty";
  if (key.size() != kKeyLength)
    return "it has " + std::to_string(key.size()) + " characters instead of " +
           std::to_string(kKeyLength);
  // Positions are reported from 1: a space at index 4 is named as character 5.
  for (std::size_t i = 0; i < key.size(); ++i)
    if (!IsKeyCharacter(key[i]))
      return "character " + std::to_string(i + 1) + " is not a letter, digit, '-' or '_'";
  return {};
}

}  // namespace ark
