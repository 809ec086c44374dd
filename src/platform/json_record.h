#pragma once
// Reading a JSON object member by member into a plain record. The record's own code names its
// members and their kinds; a member that is absent or null keeps the record's default.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ark {

class JsonRecord {
 public:
  /// The JSON object that is all of `text`; nullopt, with the reason in `error`, when the text
  /// is not valid JSON or not an object.
  static std::optional<JsonRecord> Parse(std::string_view text, std::string& error);

  JsonRecord(JsonRecord&&) noexcept;
  JsonRecord& operator=(JsonRecord&&) noexcept;
  ~JsonRecord();

  /// Each reader leaves `value` alone when the member is absent or null and returns false, with
  /// the reason in `error`, when the member holds another kind of value.
  bool ReadText(std::string_view member, std::string& value, std::string& error) const;
  bool ReadInt64(std::string_view member, std::int64_t& value, std::string& error) const;

 private:
  struct Document;
  explicit JsonRecord(std::unique_ptr<Document> document);
  std::unique_ptr<Document> document_;
};

}  // namespace ark
