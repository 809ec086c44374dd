#pragma once
// Reading scene, template and build-order files as JSON.
//
// A scene of ten thousand objects holds a third of a million JSON values. A general DOM
// allocates several times per value and frees as often, which dominated loading; this
// read-only document keeps every value in one array and every string in one buffer, with an
// object's members and an array's elements side by side. It is filled from the JSON library's
// event parser.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

/// The deepest nesting of arrays and objects a file may have: the deepest scene nests a few
/// dozen, and every level costs the readers stack.
constexpr std::size_t kMaxJsonDepth = 256;

class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_bool() const { return kind_ == Kind::Bool; }
  /// A number written without fraction or exponent.
  bool is_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool is_number() const { return is_integer() || kind_ == Kind::Float; }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }

  bool AsBool() const { return data_.boolean; }
  /// An integer; false when it does not fit in `out`'s range [low, high].
  bool AsInteger(std::int64_t low, std::int64_t high, std::int64_t& out) const;
  double AsNumber() const;
  std::string_view AsString() const { return {data_.text, length_}; }
  std::string String() const { return std::string(AsString()); }

  /// Elements of an array or members of an object, in file order.
  std::size_t size() const { return is_array() || is_object() ? length_ : 0; }
  const JsonValue* begin() const { return size() ? data_.children : nullptr; }
  const JsonValue* end() const { return begin() + size(); }
  const JsonValue& operator[](std::size_t index) const { return data_.children[index]; }
  /// The member's name, for members of an object.
  std::string_view key() const { return {key_.text, key_length_}; }
  /// The member named `key`, or nullptr.
  const JsonValue* Find(std::string_view key) const;

  /// Compact JSON text, for messages.
  std::string Dump() const;

 private:
  friend class JsonBuilder;
  Kind kind_ = Kind::Null;
  std::uint32_t length_ = 0;  // string length, or number of children
  std::uint32_t key_length_ = 0;
  // While the document is built, strings, children and keys are offsets into its buffers;
  // once it is complete they become pointers.
  union {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsigned_integer;
    double real;
    std::size_t offset;
    const char* text;
    const JsonValue* children;
  } data_{};
  union {
    std::size_t offset;
    const char* text;
  } key_{};
};

class JsonDocument {
 public:
  /// Parses `text`; throws SceneFileError naming `file` for a syntax error (with its line and
  /// column), a number beyond any range, a key written twice in one object or nesting deeper
  /// than kMaxJsonDepth.
  static JsonDocument Parse(const std::string& text, const std::string& file);

  const JsonValue& root() const { return values_.back(); }

 private:
  friend class JsonBuilder;
  std::vector<JsonValue> values_;  // children before their parent; the root last
  std::vector<char> text_;         // every string and key
};

/// The document in `path`; throws SceneFileError naming the file when it cannot be read or
/// is not valid JSON.
JsonDocument ReadJsonFile(const std::string& path);

/// "a string", "a whole number", "an array", ...: the kind of a value, for messages.
std::string DescribeJsonKind(const JsonValue& value);

}  // namespace ark
