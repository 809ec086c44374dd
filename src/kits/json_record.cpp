/*
 * Parses JSON text into an owned object and reads optional members from it by type. A reader
 * returns true and leaves the caller's value alone when the member is absent or null, so callers
 * set their defaults beforehand. On a wrong type it returns false, fills in the error and also
 * leaves the value as it was.
 */
#include "platform/json_record.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace ark {

struct JsonRecord::Document {
  nlohmann::json value;
};

namespace {

const char* KindName(const nlohmann::json& value) {
  return value.type_name();
}

std::string WrongKind(std::string_view member, const nlohmann::json& value, const char* wanted) {
  return "member '" + std::string(member) + "' is " + KindName(value) + ", not " + wanted;
}

// The member, or nullptr when it is absent or null.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view member) {
  const auto found = object.find(member);
  if (found == object.end() || found->is_null()) return nullptr;
  // Points into the document, so it is good only as long as the record holds it.
  return &*found;
}

}  // namespace

JsonRecord::JsonRecord(std::unique_ptr<Document> document) : document_(std::move(document)) {}
// A moved-from record has no document left and must not be read.
JsonRecord::JsonRecord(JsonRecord&&) noexcept = default;
JsonRecord& JsonRecord::operator=(JsonRecord&&) noexcept = default;
// Defaulted here, where Document is complete, as the unique_ptr needs that to delete it.
JsonRecord::~JsonRecord() = default;

std::optional<JsonRecord> JsonRecord::Parse(std::string_view text, std::string& error) {
  auto document = std::make_unique<Document>();
  try {
    document->value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error or a number out of range
    error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
  if (!document->value.is_object()) {
    error = std::string("the JSON answer is ") + KindName(document->value) + ", not an object";
    return std::nullopt;
  }
  return JsonRecord(std::move(document));
}

bool JsonRecord::ReadText(std::string_view member, std::string& value, std::string& error) const {
  const nlohmann::json* found = Member(document_->value, member);
  if (!found) return true;
  if (!found->is_string()) {
    error = WrongKind(member, *found, "a string");
    return false;
  }
  value = found->get<std::string>();
  return true;
}

bool JsonRecord::ReadInt64(std::string_view member, std::int64_t& value, std::string& error) const {
  const nlohmann::json* found = Member(document_->value, member);
  if (!found) return true;
  // The library counts unsigned values as integers too, and its parser stores non-negative numbers
  // as unsigned, so parsed negatives take this branch.
  if (found->is_number_integer() && !found->is_number_unsigned()) {
    value = found->get<std::int64_t>();
    return true;
  }
  // Compared as unsigned before the cast: 9223372036854775807 still fits, one more is refused. A
  // number written as 3.0 is a float and fails as not whole.
  if (found->is_number_unsigned() &&
      found->get<std::uint64_t>() <=
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    value = static_cast<std::int64_t>(found->get<std::uint64_t>());
    return true;
  }
  error = found->is_number_unsigned()
              ? "member '" + std::string(member) + "' is too large for a 64-bit integer"
              : WrongKind(member, *found, "a whole number");
  return false;
}

}  // namespace ark
