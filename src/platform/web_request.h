#pragma once
// A web request that fetches one text document. It is started by Get and then asked, once per
// frame, whether it is done; nothing it does waits on the network, so a slow or hanging server
// never holds a frame up.
//
// What is accepted: https addresses, with the server's certificate verified, and plain http to
// a loopback address (127.0.0.0/8, localhost, [::1]) for local test servers. Redirects are
// followed only to https. A server that takes longer than the timeout or sends more than the
// body cap ends the request with an error text instead of a body.

#include <cstddef>
#include <memory>
#include <string>

namespace ark {

struct WebRequestLimits {
  /// Connecting and the whole transfer together. [Units: s] [Limit: > 0]
  double timeout_seconds = 10.0;
  /// Largest body accepted. [Units: bytes]
  std::size_t max_body_bytes = 64 * 1024;

  /// The default body cap with the timeout of the installed build settings.
  static WebRequestLimits FromBuildSettings();
};

class WebRequest {
 public:
  /// Starts a GET of `url`. An address that is refused fails at once: the request is done with
  /// the reason as its error text. The request is abandoned when the object is destroyed.
  static std::unique_ptr<WebRequest> Get(
      const std::string& url, WebRequestLimits limits = WebRequestLimits::FromBuildSettings());

  virtual ~WebRequest() = default;

  /// Moves the transfer on as far as it can go without waiting, and tells whether it has
  /// ended (with a body or an error).
  virtual bool Poll() = 0;
  bool isDone() const { return done_; }
  /// Empty unless the request failed: what went wrong, without the address.
  const std::string& error() const { return error_; }
  /// The body of a successful answer (status 2xx).
  const std::string& text() const { return text_; }
  /// The HTTP status of the answer; 0 before one arrived.
  long responseCode() const { return response_code_; }

 protected:
  bool done_ = false;
  std::string error_;
  std::string text_;
  long response_code_ = 0;
};

}  // namespace ark
