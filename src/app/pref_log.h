#pragma once
// --pref-log: one line appended each time the store commits a key's value, so a harness that
// kills the process knows which writes were acknowledged (a write that failed comes when a
// later save writes it). Each line is a JSON object:
//
//   {"key":"COINSEARNED","kind":"int","value":1750}
//
// (kind int, float or text; a float is written as the shortest decimal that reads back as it,
// a non-finite one as a text). Each line is flushed to the operating system as it is written.
// Deletions are not written.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace ark {

class PrefLog {
 public:
  /// Opens `file` for appending; false with `error` set when it cannot be.
  bool Open(const std::string& file, std::string& error);
  void Write(std::string_view key, const StoredValue& value);

  /// The line for one write, without its newline.
  static std::string Line(std::string_view key, const StoredValue& value);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace ark
