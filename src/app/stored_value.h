#pragma once
// Reading a stored value whatever its kind, and comparing it with a value written in a script.

#include <optional>
#include <string>
#include <string_view>

#include "app/script.h"

namespace ark {

class KeyValueStore;

/// The value under `key` with its kind; nullopt when the key holds nothing.
std::optional<script::PrefValue> ReadStoredValue(const KeyValueStore& store, std::string_view key);

/// Whether `written` denotes `stored`: an integer must read as the same integer, a float as a
/// number equal to it up to float rounding, a text must be the same text.
bool StoredValueMatches(const script::PrefValue& stored, const std::string& written);

/// "5 (int)", "0.5 (float)", "\"Ann\" (text)".
std::string DescribeStoredValue(const script::PrefValue& value);

}  // namespace ark
