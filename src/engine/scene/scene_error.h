#pragma once
// The one error a refused scene or template file is reported with: which file, which object
// (by path), which field, and what was wrong there.

#include <exception>
#include <string>

namespace ark {

/// Joins pieces of text by appending them. Messages with numbers are built this way because
/// g++ 12 at -O3 warns falsely (-Wrestrict) when operator+ prepends to a temporary string, as
/// "a" + std::to_string(n) does.
template <class... Parts>
std::string Concat(const Parts&... parts) {
  std::string text;
  (text += ... += parts);
  return text;
}

class SceneFileError : public std::exception {
 public:
  SceneFileError(std::string file, std::string object, std::string field, std::string problem)
      : file_(std::move(file)),
        object_(std::move(object)),
        field_(std::move(field)),
        problem_(std::move(problem)),
        text_(Compose()) {}

  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& text() const { return text_; }

 private:
  std::string Compose() const {
    std::string text = file_;
    if (!object_.empty()) text += ": object '" + object_ + "'";
    if (!field_.empty()) text += (object_.empty() ? ": field '" : ", field '") + field_ + "'";
    return text + ": " + problem_;
  }

  std::string file_;
  std::string object_;
  std::string field_;
  std::string problem_;
  std::string text_;
};

/// A value that does not fit its field; the reader of the file adds where it was.
class FieldValueError : public std::exception {
 public:
  explicit FieldValueError(std::string problem, std::string element = {})
      : problem_(std::move(problem)), element_(std::move(element)) {}
  const char* what() const noexcept override { return problem_.c_str(); }
  /// "[2]" when the value is an element of a list, else empty.
  const std::string& element() const { return element_; }

 private:
  std::string problem_;
  std::string element_;
};

}  // namespace ark
