#pragma once
// The form of an ad network key: 86 letters, digits, '-' or '_'.

#include <string>
#include <string_view>

namespace ark {

/// Empty when `key` has the form; else what is wrong with it, without any of its characters.
std::string AdKeyFault(std::string_view key);

}  // namespace ark
