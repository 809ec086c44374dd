#pragma once
// Which addresses a web request may fetch: https anywhere, plain http only on this machine.

#include <string>

namespace ark {

struct WebAddressCheck {
  bool accepted = false;
  bool loopback = false;  ///< the host is this machine
  std::string reason;     ///< why it is refused, without the address itself
};

WebAddressCheck CheckWebAddress(const std::string& url);

}  // namespace ark
