/*
 * Runs HTTP GET requests that the caller advances by polling instead of blocking. `Get` checks the
 * address first: a refused one comes back as a request that is already done and carries its error,
 * an accepted one becomes a curl transfer. Each `Poll` lets curl move data into `body_` through
 * `Receive`, then `Finish` turns the result into either `text_` or `error_` and sets `done_`.
 * Callers therefore handle refusal, network failure and success in the same way, by polling until
 * done.
 */
#include "platform/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "kits/web_request_address.h"
#include "platform/build_settings.h"

namespace ark {
namespace {

// A `long` because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kMaxRedirects = 5;

// Must run before the first curl handle is made; `Get` sees to that. The once flag keeps
// concurrent first requests from initialising the library twice.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// NaN, infinite, zero and negative limits fall back to the default. The floor of 1 ms matters
// because curl takes a timeout of 0 as no limit: 0.0002 s would otherwise round to 0.
long TimeoutMilliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = WebRequestLimits().timeout_seconds;
  return std::max(1L, std::lround(seconds * 1000.0));
}

std::string SecondsText(long milliseconds) {
  std::string text = std::to_string(milliseconds / 1000);
  if (const long rest = milliseconds % 1000; rest != 0) {
    // Adding 1000 keeps the leading zeros of the fraction: 2050 ms has rest 50, "1050" gives
    // "050", trimmed to "05", so the text is "2.05". The trimming loop ends because rest is not 0.
    std::string fraction = std::to_string(rest + 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

// A failed request that never reached the network.
class RefusedRequest : public WebRequest {
 public:
  explicit RefusedRequest(std::string reason) {
    done_ = true;
    error_ = std::move(reason);
  }
  bool Poll() override { return true; }
};

// One transfer on its own multi handle: every Poll runs what curl can do without waiting.
class CurlRequest : public WebRequest {
 public:
  CurlRequest(const std::string& url, const WebRequestLimits& limits, bool loopback)
      : max_body_(limits.max_body_bytes), timeout_ms_(TimeoutMilliseconds(limits.timeout_seconds)) {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    // A request that fails here is already done, so `Poll` returns before it touches a null
    // handle.
    if (!multi_ || !easy_) {
      Fail("the network library could not start a request");
      return;
    }
    Configure(url, loopback);
    curl_multi_add_handle(multi_, easy_);
  }

  ~CurlRequest() override {
    // The easy handle has to leave the multi handle before either is cleaned up. The null tests
    // cover a constructor that got only one of the two.
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
  }

  bool Poll() override {
    if (done_) return true;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
      Fail(std::string("the network library failed: ") + curl_multi_strerror(code));
      return true;
    }
    int queued = 0;
    // curl reports the end of a transfer through this queue, not through the return value of
    // curl_multi_perform, so it is drained on every poll.
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
      if (message->msg == CURLMSG_DONE) Finish(message->data.result);
    return done_;
  }

 private:
  void Configure(const std::string& url, bool loopback) {
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    // Stricter than the first address: plain http is accepted for a loopback host, but no redirect
    // may lead to http, not even back to this machine.
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms_);
    // The total limit includes connecting, so the two limits do not add up.
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeout_ms_);
    // Refuses an answer whose announced size is too large; `Receive` counts the bytes that really
    // arrive, for servers that announce none.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_body_));
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "ArkHauler");
    // curl keeps this pointer and the `this` below, so the buffer is a member and the object must
    // stay at one address while the transfer lives.
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, curl_error_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::Receive);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // A server on this machine is never reached through a proxy.
    if (loopback) curl_easy_setopt(easy_, CURLOPT_PROXY, "");
  }

  static size_t Receive(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<CurlRequest*>(self);
    const size_t bytes = size * count;
    // A body of exactly `max_body_` bytes still passes: with a cap of 100 and 90 held, a chunk of
    // 10 is kept and one of 11 ends the transfer.
    if (request.body_.size() + bytes > request.max_body_) {
      request.over_cap_ = true;
      return 0;  // ends the transfer with a write error
    }
    request.body_.append(data, bytes);
    return bytes;
  }

  void Finish(CURLcode result) {
    // Read before the result is judged, so a failed request also carries whatever status curl has.
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response_code_);
    if (result != CURLE_OK) {
      Fail(ErrorText(result));
    } else if (response_code_ < 200 || response_code_ > 299) {
      Fail("the server answered with status " + std::to_string(response_code_));
    } else {
      // The body reaches `text_` only here, so callers never see a partial answer or the page of
      // an error status.
      text_ = std::move(body_);
      done_ = true;
    }
  }

  std::string ErrorText(CURLcode result) const {
    switch (result) {
      case CURLE_OPERATION_TIMEDOUT:
        return "no answer within " + SecondsText(timeout_ms_) + " s";
      case CURLE_FILESIZE_EXCEEDED:
        return BodyTooLarge();
      case CURLE_WRITE_ERROR:
        // The write error that `Receive` provokes looks like any other; `over_cap_` tells the two
        // apart.
        if (over_cap_) return BodyTooLarge();
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
        return "redirected to an address that is not https; the redirect is not followed";
      case CURLE_TOO_MANY_REDIRECTS:
        return "more than " + std::to_string(kMaxRedirects) + " redirects";
      default:
        break;
    }
    std::string text = curl_easy_strerror(result);
    if (curl_error_[0] != '\0') text += std::string(" (") + curl_error_ + ")";
    return text;
  }

  std::string BodyTooLarge() const {
    return "the answer is larger than " + std::to_string(max_body_) + " bytes";
  }

  void Fail(std::string reason) {
    error_ = std::move(reason);
    text_.clear();
    done_ = true;
  }

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  std::size_t max_body_;
  long timeout_ms_;
  std::string body_;
  bool over_cap_ = false;
  char curl_error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

WebRequestLimits WebRequestLimits::FromBuildSettings() {
  WebRequestLimits limits;
  limits.timeout_seconds = BuildSettings::Current().web_request_timeout_seconds;
  return limits;
}

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, WebRequestLimits limits) {
  const WebAddressCheck check = CheckWebAddress(url);
  if (!check.accepted) return std::make_unique<RefusedRequest>(check.reason);
  InitialiseCurlOnce();
  auto request = std::make_unique<CurlRequest>(url, limits, check.loopback);
  // The first poll starts the transfer at once instead of at the caller's next poll.
  request->Poll();
  return request;
}

}  // namespace ark
