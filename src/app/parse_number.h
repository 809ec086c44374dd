#pragma once
// Numbers written as text in scripts: the whole text must be one finite number.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace ark {

/// The number that is all of `text`; nullopt for anything else (and for inf or nan).
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

inline std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const auto value = ParseNumber<long long>(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

/// A number within the range of float (rounded to the nearest float).
inline std::optional<float> ParseFloat(std::string_view text) {
  const auto value = ParseNumber<double>(text);
  if (!value || std::abs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace ark
