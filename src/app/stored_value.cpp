/*
 * Moves values between the typed key-value store and the text of scripts and the command line. A
 * preset is split by ParsePresetPref, typed by ParseStoredValue and saved by WriteStoredValue;
 * ReadStoredValue works out the kind on the way back. Checks go through StoredValueCompares, which
 * leaves equality to StoredValueMatches and orders numbers as doubles.
 */
#include "app/stored_value.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/parse_number.h"
#include "app/script_arguments.h"
#include "platform/prefs.h"

namespace ark {

std::optional<script::PrefValue> ReadStoredValue(const KeyValueStore& store, std::string_view key) {
  if (!store.HasKey(key)) return std::nullopt;
  // A read returns its default when the key holds another kind, so a read that gives the same
  // value under two different defaults found a value of that kind.
  const std::int32_t as_int = store.GetInt(key, 0);
  // A stored 0 reads as 0 both times and is an int. For a key of another kind the reads give 0 and
  // 1, so the search moves on to float.
  if (as_int == store.GetInt(key, 1)) return as_int;
  const float as_float = store.GetFloat(key, 0.0f);
  // NaN is unequal to itself, so without the isnan test a stored NaN would fall through to the
  // text read.
  if (as_float == store.GetFloat(key, 1.0f) || std::isnan(as_float)) return as_float;
  return store.GetString(key, "");
}

std::optional<script::PrefValue> ParseStoredValue(std::string_view kind, std::string_view text,
                                                  std::string& error) {
  if (kind == "text") return std::string(text);
  if (kind == "int") {
    if (const auto value = ParseInt32(text)) return *value;
    error = "needs a 32-bit integer for kind int, not '" + std::string(text) + "'";
  } else if (kind == "float") {
    if (const auto value = ParseFloat(text)) return *value;
    error = "needs a finite number for kind float, not '" + std::string(text) + "'";
  } else {
    error = "needs the kind int, float or text, not '" + std::string(kind) + "'";
  }
  return std::nullopt;
}

std::optional<PresetPref> ParsePresetPref(std::string_view text, std::string& error) {
  const std::size_t equals = text.find('=');
  // The search starts at the equals sign, so a colon in the key does no harm: "a:b=text:c:d" gives
  // the key a:b, the kind text and the value c:d.
  const std::size_t colon = text.find(':', equals == std::string_view::npos ? 0 : equals);
  if (equals == 0 || equals == std::string_view::npos || colon == std::string_view::npos) {
    error = "needs KEY=KIND:VALUE (e.g. COINSEARNED=int:1000), not '" + std::string(text) + "'";
    return std::nullopt;
  }
  auto value =
      ParseStoredValue(text.substr(equals + 1, colon - equals - 1), text.substr(colon + 1), error);
  if (!value) return std::nullopt;
  return PresetPref{std::string(text.substr(0, equals)), std::move(*value)};
}

void WriteStoredValue(KeyValueStore& store, std::string_view key, const script::PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value))
    store.SetInt(key, *i);
  else if (const auto* f = std::get_if<float>(&value))
    store.SetFloat(key, *f);
  else
    store.SetString(key, std::get<std::string>(value));
}

namespace {

bool FloatMatches(float stored, const std::string& written) {
  const auto expected = ParseNumber<double>(written);
  if (!expected) return false;
  // The written decimal rarely has an exact float; allow the rounding of a float's last digit.
  const double tolerance = 1e-6 * std::max(1.0, std::abs(*expected));
  // The tolerance grows with the number: about 0.001 for 1000, but a fixed 1e-6 for magnitudes up
  // to 1.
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

bool StoredValueCompares(const script::PrefValue& stored, script::CompareOp op,
                         const std::string& written) {
  if (op == script::CompareOp::Equal) return StoredValueMatches(stored, written);
  // As a plain negation, this also holds when the written value is not a number: a stored int 5 is
  // != "abc".
  if (op == script::CompareOp::NotEqual) return !StoredValueMatches(stored, written);
  const auto expected = ParseNumber<double>(written);
  if (!expected) return false;
  // A double holds every 32-bit integer and every float exactly, so the conversion cannot change
  // the order.
  if (const auto* i = std::get_if<std::int32_t>(&stored))
    return Compares(static_cast<double>(*i), op, *expected);
  if (const auto* f = std::get_if<float>(&stored))
    return Compares(static_cast<double>(*f), op, *expected);
  return false;
}

std::string DescribeStoredValue(const script::PrefValue& value) {
  std::ostringstream text;
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    text << *i;
  } else if (const auto* f = std::get_if<float>(&value)) {
    // The stream's default of six significant digits applies, so 1234567 prints as 1.23457e+06.
    text << *f;
  } else {
    text << '"' << std::get<std::string>(value) << '"';
  }
  text << " (" << StoredKindName(value) << ")";
  return text.str();
}

const char* StoredKindName(const script::PrefValue& value) {
  // The names are picked by variant index, so they must stay in the order of PrefValue's
  // alternatives.
  static const char* const kNames[] = {"int", "float", "text"};
  return kNames[value.index()];
}

}  // namespace ark
