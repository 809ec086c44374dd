/*
 * Formats stored writes as JSON lines and appends them to the log file, flushing after each one.
 */
#include "app/pref_log.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace ark {
namespace {

std::string FloatText(float value) {
  // JSON has no infinity or NaN, so these become quoted text such as "inf".
  if (!std::isfinite(value)) return nlohmann::json(std::to_string(value)).dump();
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer, result.ptr);
}

}  // namespace

bool PrefLog::Open(const std::string& file, std::string& error) {
  // Append mode keeps the lines of earlier runs.
  file_.reset(std::fopen(file.c_str(), "a"));
  if (file_) return true;
  error = "cannot open " + file + " for appending (" + std::strerror(errno) + ")";
  return false;
}

std::string PrefLog::Line(std::string_view key, const StoredValue& value) {
  // Indexed by value.index(), so the order must match the alternatives of StoredValue.
  static const char* const kKinds[] = {"int", "float", "text"};
  std::string text;
  if (const auto* i = std::get_if<std::int32_t>(&value))
    text = std::to_string(*i);
  else if (const auto* f = std::get_if<float>(&value))
    text = FloatText(*f);
  else
    text = nlohmann::json(std::get<std::string>(value)).dump();
  return "{\"key\":" + nlohmann::json(std::string(key)).dump() + ",\"kind\":\"" +
         kKinds[value.index()] + "\",\"value\":" + text + "}";
}

void PrefLog::Write(std::string_view key, const StoredValue& value) {
  // Without a successful Open, writes are dropped silently.
  if (!file_) return;
  const std::string line = Line(key, value) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_.get());
  std::fflush(file_.get());
}

}  // namespace ark
