#include "app/stored_value.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/parse_number.h"
#include "platform/prefs.h"

namespace ark {

std::optional<script::PrefValue> ReadStoredValue(const KeyValueStore& store, std::string_view key) {
  if (!store.HasKey(key)) return std::nullopt;
  // A read returns its default when the key holds another kind, so a read that gives the same
  // value under two different defaults found a value of that kind.
  const std::int32_t as_int = store.GetInt(key, 0);
  if (as_int == store.GetInt(key, 1)) return as_int;
  const float as_float = store.GetFloat(key, 0.0f);
  if (as_float == store.GetFloat(key, 1.0f) || std::isnan(as_float)) return as_float;
  return store.GetString(key, "");
}

namespace {

bool FloatMatches(float stored, const std::string& written) {
  const auto expected = ParseNumber<double>(written);
  if (!expected) return false;
  // The written decimal rarely has an exact float; allow the rounding of a float's last digit.
  const double tolerance = 1e-6 * std::max(1.0, std::abs(*expected));
  return std::abs(static_cast<double>(stored) - *expected) <= tolerance;
}

}  // namespace

bool StoredValueMatches(const script::PrefValue& stored, const std::string& written) {
  if (const auto* i = std::get_if<std::int32_t>(&stored)) {
    const auto expected = ParseNumber<long long>(written);
    return expected && *expected == *i;
  }
  if (const auto* f = std::get_if<float>(&stored)) return FloatMatches(*f, written);
  return std::get<std::string>(stored) == written;
}

std::string DescribeStoredValue(const script::PrefValue& value) {
  std::ostringstream text;
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    text << *i << " (int)";
  } else if (const auto* f = std::get_if<float>(&value)) {
    text << *f << " (float)";
  } else {
    text << '"' << std::get<std::string>(value) << "\" (text)";
  }
  return text.str();
}

}  // namespace ark
