/*
 * Decides whether an address may be fetched, by letting curl's own URL parser split it and judging
 * the scheme and host it finds. Using the parser of the library that makes the request avoids a
 * second reading of the same text.
 */
#include "kits/web_request_address.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace ark {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

// An absent part gives an empty string, which matches no accepted scheme or host. curl allocates
// the text, so it is released with curl_free.
std::string Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return {};
  std::unique_ptr<char, TextDeleter> text(raw);
  return text.get();
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

WebAddressCheck CheckWebAddress(const std::string& url) {
  WebAddressCheck check;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    check.reason = "the address is not a valid absolute URL";
    return check;
  }
  const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  check.loopback = IsLoopbackHost(Part(parsed.get(), CURLUPART_HOST));
  check.accepted = scheme == "https" || (scheme == "http" && check.loopback);
  if (!check.accepted)
    check.reason = "only https addresses are fetched (plain http only on this machine)";
  return check;
}

}  // namespace ark
