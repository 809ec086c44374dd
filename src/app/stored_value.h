#pragma once
// Stored values as scripts and the command line write them: reading one whatever its kind,
// reading one from text, and comparing one with a value written in a script.

#include <optional>
#include <string>
#include <string_view>

#include "app/script.h"

namespace ark {

class KeyValueStore;

/// The value under `key` with its kind; nullopt when the key holds nothing.
std::optional<script::PrefValue> ReadStoredValue(const KeyValueStore& store, std::string_view key);

/// `text` as a value of the named kind (int, float or text); nullopt with `error` set when it
/// does not fit or the kind is unknown.
std::optional<script::PrefValue> ParseStoredValue(std::string_view kind, std::string_view text,
                                                  std::string& error);

/// "KEY=KIND:VALUE" (as --pref writes it) as a value to store; nullopt with `error` set when
/// the form, the kind or the value is wrong.
std::optional<PresetPref> ParsePresetPref(std::string_view text, std::string& error);

/// Stores `value` under `key` with its kind.
void WriteStoredValue(KeyValueStore& store, std::string_view key, const script::PrefValue& value);

/// Whether `written` denotes `stored`: an integer must read as the same integer, a float as a
/// number equal to it up to float rounding, a text must be the same text.
bool StoredValueMatches(const script::PrefValue& stored, const std::string& written);

/// Whether `stored op written` holds: == and != as StoredValueMatches; the ordering ones
/// compare numbers, so they never hold for a text or for a `written` that is not a number.
bool StoredValueCompares(const script::PrefValue& stored, script::CompareOp op,
                         const std::string& written);

/// "5 (int)", "0.5 (float)", "\"Ann\" (text)".
std::string DescribeStoredValue(const script::PrefValue& value);
/// "int", "float", "text".
const char* StoredKindName(const script::PrefValue& value);

}  // namespace ark
