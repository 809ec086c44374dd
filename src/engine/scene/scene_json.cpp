/*
 * Turns JSON text into a flat, read-only document and answers queries about its values. The
 * parser's events drive a builder: scalars wait on a pending stack, and a closing bracket moves
 * its children into the document's array and leaves one container value in their place. Positions
 * are offsets while the buffers can still grow, and become pointers in one last pass after a
 * successful parse. The first fault stops the parser and is thrown as a SceneFileError.
 */
#include "engine/scene/scene_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/scene/scene_error.h"

namespace ark {
namespace {

using Kind = JsonValue::Kind;

// Objects with fewer members than this are searched for a repeated key.
constexpr std::size_t kKeysSearched = 16;

// The parser reports the number of characters read, the last of them the one it stopped at.
std::string LineAndColumn(const std::string& text, std::size_t chars_read) {
  const std::size_t end = std::min(chars_read > 0 ? chars_read - 1 : 0, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return Concat("line ", std::to_string(line), ", column ", std::to_string(column));
}

// The library's messages read "[json.exception.parse_error.101] parse error at line 3,
// column 5: syntax error while parsing value - ..."; keep the explanation alone.
std::string Explanation(std::string what) {
  const auto tag_end = what.find("] ");
  if (what.starts_with("[json.exception.") && tag_end != std::string::npos)
    what.erase(0, tag_end + 2);
  const auto place_end = what.find(": ");
  if (what.starts_with("parse error") && place_end != std::string::npos)
    what.erase(0, place_end + 2);
  return what;
}

}  // namespace

// Receives the parser's events. Finished values wait in `pending_` until their container
// closes; the container's children then move to the document side by side.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonBuilder(JsonDocument& document, const std::string& text) : doc_(document), text_(text) {
    doc_.values_.reserve(text.size() / 16);
    doc_.text_.reserve(text.size() / 2);
  }

  bool null() override {
    Push(Kind::Null);
    return true;
  }
  bool boolean(bool value) override {
    Push(Kind::Bool).data_.boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    Push(Kind::Integer).data_.integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    Push(Kind::Unsigned).data_.unsigned_integer = value;
    return true;
  }
  bool number_float(number_float_t value, const string_t&) override {
    Push(Kind::Float).data_.real = value;
    return true;
  }
  bool string(string_t& value) override {
    JsonValue& pushed = Push(Kind::String);
    pushed.data_.offset = Store(value);
    pushed.length_ = static_cast<std::uint32_t>(value.size());
    return true;
  }
  bool binary(binary_t&) override { return true; }  // not produced by the text parser

  bool key(string_t& name) override {
    // Checked before the name is stored, while the object's earlier members are the topmost
    // pending values. Returning false makes the parser stop, and Parse then throws this message.
    if (!IsNewKey(frames_.back(), name))
      return Fail("the key \"" + name + "\" is written twice in one object");
    key_offset_ = Store(name);
    key_length_ = static_cast<std::uint32_t>(name.size());
    return true;
  }
  bool start_object(std::size_t) override { return Open(Kind::Object); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Kind::Array); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t chars_read, const std::string&,
                   const nlohmann::detail::exception& error) override {
    return Fail(LineAndColumn(text_, chars_read) + ": " + Explanation(error.what()));
  }

  /// The fault that stopped the parse.
  const std::string& error() const { return error_; }

  /// Turns offsets into pointers once nothing moves any more.
  void Finish() {
    // After a successful parse the root is the one value left pending. It must go in before
    // pointers are taken, since the push may reallocate the array.
    doc_.values_.push_back(pending_.front());
    const char* text = doc_.text_.data();
    for (JsonValue& value : doc_.values_) {
      if (value.kind_ == Kind::String) value.data_.text = text + value.data_.offset;
      if (value.kind_ == Kind::Array || value.kind_ == Kind::Object)
        value.data_.children = doc_.values_.data() + value.data_.offset;
      value.key_.text = text + value.key_.offset;
    }
  }

 private:
  struct Frame {
    Kind kind;
    std::size_t first;  // its first child in pending_
    std::size_t key_offset;
    std::uint32_t key_length;
    // The keys of an object with many members, so that each new key is checked at once.
    std::unique_ptr<std::unordered_set<std::string>> keys;
  };

  // Small objects are searched; a large one keeps a set of its keys.
  bool IsNewKey(Frame& frame, const std::string& name) {
    // A nested container has closed into a single value by the time the next key arrives, so
    // everything from `first` on is a direct member. The seventeenth key finds 16 members, fills
    // the set from them and is then tested by its own insert.
    const std::size_t members = pending_.size() - frame.first;
    if (!frame.keys && members < kKeysSearched) {
      for (std::size_t i = frame.first; i < pending_.size(); ++i)
        if (KeyOf(pending_[i]) == name) return false;
      return true;
    }
    if (!frame.keys) {
      frame.keys = std::make_unique<std::unordered_set<std::string>>();
      for (std::size_t i = frame.first; i < pending_.size(); ++i)
        frame.keys->emplace(KeyOf(pending_[i]));
    }
    return frame.keys->insert(name).second;
  }

  std::size_t Store(const std::string& text) {
    const std::size_t offset = doc_.text_.size();
    doc_.text_.insert(doc_.text_.end(), text.begin(), text.end());
    return offset;
  }

  // The view points into a buffer that the next Store may move, so compare or copy it at once.
  std::string_view KeyOf(const JsonValue& value) const {
    return {doc_.text_.data() + value.key_.offset, value.key_length_};
  }

  // Takes the key waiting for this value and clears it, so array elements and the root carry an
  // empty one. The returned reference lasts until `pending_` next grows.
  JsonValue& Push(Kind kind) {
    JsonValue& value = pending_.emplace_back();
    value.kind_ = kind;
    value.key_.offset = key_offset_;
    value.key_length_ = key_length_;
    key_offset_ = 0;
    key_length_ = 0;
    return value;
  }

  bool Open(Kind kind) {
    // Tested before the new frame is added: level 256 opens, level 257 is refused.
    if (frames_.size() >= kMaxJsonDepth)
      return Fail(Concat("arrays and objects are nested deeper than ",
                         std::to_string(kMaxJsonDepth), " levels"));
    // The container's own key is set aside here, because its members' keys pass through the same
    // two fields before it closes.
    frames_.push_back({kind, pending_.size(), key_offset_, key_length_, nullptr});
    key_offset_ = 0;
    key_length_ = 0;
    return true;
  }

  // For {"a":[1,2]}, closing the array moves 1 and 2 to indexes 0 and 1 and leaves an array with
  // offset 0 and length 2 pending under the key a. Closing the object then moves that array to
  // index 2, and Finish puts the root at index 3.
  bool Close() {
    const Frame frame = std::move(frames_.back());
    frames_.pop_back();
    const std::size_t first_child = doc_.values_.size();
    doc_.values_.insert(doc_.values_.end(), pending_.begin() + frame.first, pending_.end());
    const auto count = static_cast<std::uint32_t>(pending_.size() - frame.first);
    pending_.resize(frame.first);
    key_offset_ = frame.key_offset;
    key_length_ = frame.key_length;
    JsonValue& container = Push(frame.kind);
    container.data_.offset = first_child;
    container.length_ = count;
    return true;
  }

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  JsonDocument& doc_;
  const std::string& text_;
  std::vector<JsonValue> pending_;
  std::vector<Frame> frames_;
  std::size_t key_offset_ = 0;  // the key read for the next value
  std::uint32_t key_length_ = 0;
  std::string error_;
};

JsonDocument JsonDocument::Parse(const std::string& text, const std::string& file) {
  JsonDocument document;
  JsonBuilder builder(document, text);
  if (!nlohmann::json::sax_parse(text, &builder))
    throw SceneFileError(file, "", "", builder.error());
  builder.Finish();
  // The pointers survive the return, since moving a vector hands over its heap buffer.
  return document;
}

JsonDocument ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneFileError(path, "", "", "the file cannot be read");
  std::ostringstream buffer;
  // An empty file yields an empty string, which Parse refuses as a syntax error.
  buffer << in.rdbuf();
  return JsonDocument::Parse(buffer.str(), path);
}

bool JsonValue::AsInteger(std::int64_t low, std::int64_t high, std::int64_t& out) const {
  // The parser reports non-negative integers as unsigned, so both kinds need handling. The
  // comparison comes before the cast because a value of 2^63 or more would turn negative: with
  // `high` 100, 300 is refused here.
  if (kind_ == Kind::Unsigned) {
    if (data_.unsigned_integer > static_cast<std::uint64_t>(high)) return false;
    out = static_cast<std::int64_t>(data_.unsigned_integer);
    return out >= low;
  }
  // `out` is written before the test, so it means something only when the result is true.
  out = data_.integer;
  return kind_ == Kind::Integer && out >= low && out <= high;
}

double JsonValue::AsNumber() const {
  switch (kind_) {
    case Kind::Integer:
      return static_cast<double>(data_.integer);
    case Kind::Unsigned:
      return static_cast<double>(data_.unsigned_integer);
    case Kind::Float:
      return data_.real;
    default:
      return NAN;
  }
}

const JsonValue* JsonValue::Find(std::string_view name) const {
  if (!is_object()) return nullptr;
  // Repeated keys were refused while parsing, so the first match is the only one. The result
  // points into the document and lasts as long as it does.
  for (const JsonValue& member : *this)
    if (member.key() == name) return &member;
  return nullptr;
}

std::string JsonValue::Dump() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return data_.boolean ? "true" : "false";
    case Kind::Integer:
      return std::to_string(data_.integer);
    case Kind::Unsigned:
      return std::to_string(data_.unsigned_integer);
    case Kind::Float: {
      char number[32];
      // %g keeps six significant digits, so 0.12345678 prints as 0.123457: enough for a message,
      // not for writing the value back.
      std::snprintf(number, sizeof number, "%g", data_.real);
      return number;
    }
    case Kind::String:
      return nlohmann::json(String()).dump();
    case Kind::Array:
    case Kind::Object:
      break;
  }
  std::string text = is_array() ? "[" : "{";
  for (const JsonValue& child : *this) {
    if (text.size() > 1) text += ",";
    if (is_object()) text += nlohmann::json(std::string(child.key())).dump() + ":";
    text += child.Dump();
  }
  return text + (is_array() ? "]" : "}");
}

std::string DescribeJsonKind(const JsonValue& value) {
  switch (value.kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "true or false";
    case Kind::Integer:
    case Kind::Unsigned:
      return "a whole number";
    case Kind::Float:
      return "a number with a fraction";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "an unreadable value";
}

}  // namespace ark
