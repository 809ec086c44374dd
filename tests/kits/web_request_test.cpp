// Web requests against a real HTTP server on the loopback interface: what is fetched, what is
// refused before any traffic, and how hanging, flooding, failing and redirecting servers end.

#include "platform/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

using namespace std::chrono_literals;

// The default of 5 s is shorter than the 10 s that Finish waits, so a hanging request ends by its
// own timeout first. The other limits keep their defaults, among them the body cap that the cases
// below expect to be 65536 bytes.
WebRequestLimits Limits(double timeout_seconds = 5.0) {
  WebRequestLimits limits;
  limits.timeout_seconds = timeout_seconds;
  return limits;
}

// Polls as a frame loop would, with a bound on the wall time.
WebRequest& Finish(WebRequest& request) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!request.Poll() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(request.isDone());
  return request;
}

TEST(WebRequest, FetchesTheBodyOfALocalServer) {
  LocalHttpServer server;
  server.Answer("/now", R"({"currentDateTime":"2026-03-01T09:30+01:00"})");
  const auto request = WebRequest::Get(server.Url("/now"), Limits());
  // Get returns with the request still open; it is the polling in Finish that sees it through.
  EXPECT_FALSE(request->isDone());
  Finish(*request);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"currentDateTime":"2026-03-01T09:30+01:00"})");
  EXPECT_EQ(server.Requests("/now"), 1);
}

TEST(WebRequest, RefusesAddressesOtherThanHttpsOrLoopbackHttpWithoutSendingAnything) {
  for (const char* url : {"http://example.com/now", "http://10.1.2.3/now", "ftp://127.0.0.1/now",
                          "file:///etc/passwd", "not an address", ""}) {
    const auto request = WebRequest::Get(url, Limits());
    // Done straight from Get, with no Poll: the refusal does not wait for a connection. The ftp
    // case shows that a loopback host does not make up for the wrong scheme.
    EXPECT_TRUE(request->isDone()) << url;
    EXPECT_NE(request->error(), "") << url;
    EXPECT_EQ(request->text(), "") << url;
  }
}

// One way for a server to misbehave. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct BadServer {
  const char* name;
  std::function<void(LocalHttpServer&)> setup;
  const char* error;  // a fragment of the error text
};

class WebRequestFailure : public testing::TestWithParam<BadServer> {};

TEST_P(WebRequestFailure, EndsWithAnErrorTextAndNoBody) {
  LocalHttpServer server;
  GetParam().setup(server);
  // Short, so that the server that never answers costs little time. The figure is part of the
  // error text that case expects; change both together.
  const auto request = WebRequest::Get(server.Url("/now"), Limits(0.3));
  Finish(*request);
  EXPECT_NE(request->error().find(GetParam().error), std::string::npos) << request->error();
  // Holds even where the server did send something: the page that came with status 500, or the
  // first part of an oversized body.
  EXPECT_EQ(request->text(), "");
}

// 71680 bytes, just over the cap of 65536. At namespace scope, so the handlers can use it without
// a capture after the setup function has returned.
const std::string kLargeBody(70 * 1024, 'x');

INSTANTIATE_TEST_SUITE_P(
    Servers, WebRequestFailure,
    testing::Values(
        BadServer{"ErrorStatus",
                  [](LocalHttpServer& s) {
                    s.Answer("/now", "<html><body>Internal error</body></html>", 500, "text/html");
                  },
                  "status 500"},
        BadServer{"NeverAnswers", [](LocalHttpServer& s) { s.Hold("/now"); },
                  "no answer within 0.3 s"},
        BadServer{"BodyOverTheCap", [](LocalHttpServer& s) { s.Answer("/now", kLargeBody); },
                  "larger than 65536 bytes"},
        BadServer{"ChunkedBodyOverTheCap",
                  [](LocalHttpServer& s) {
                    s.Serve("/now", [](const httplib::Request&, httplib::Response& response) {
                      // A chunked answer announces no length, so the cap has to be applied to the
                      // bytes as they arrive. Twenty pieces of 8192 make 163840 bytes; eight reach
                      // exactly 65536 and the ninth goes over. A failed write, as when the client
                      // hangs up, ends the sending early.
                      response.set_chunked_content_provider(
                          "application/json", [](size_t, httplib::DataSink& sink) {
                            for (int i = 0; i < 20; ++i)
                              if (!sink.write(kLargeBody.data(), 8 * 1024)) return false;
                            sink.done();
                            return true;
                          });
                    });
                  },
                  "larger than 65536 bytes"},
        BadServer{"RedirectToPlainHttp",
                  [](LocalHttpServer& s) {
                    // The target is plain http on loopback, an address that Get accepts when asked
                    // for directly; as the target of a redirect it is refused.
                    s.Serve("/now", [&s](const httplib::Request&, httplib::Response& response) {
                      response.set_redirect(s.Url("/elsewhere"));
                    });
                    s.Answer("/elsewhere", "{}");
                  },
                  "not https"},
        BadServer{"NotFound", [](LocalHttpServer& s) { s.Answer("/other", "{}"); }, "status 404"}),
    [](const testing::TestParamInfo<BadServer>& info) { return info.param.name; });

TEST(WebRequest, NoServerOnThePortIsAnError) {
  std::string url;
  {
    // The inner scope destroys the server before the request is made, so the address names a port
    // that was in use a moment ago and now has no listener.
    LocalHttpServer gone;
    url = gone.Url("/now");
  }
  const auto request = WebRequest::Get(url, Limits());
  Finish(*request);
  EXPECT_NE(request->error(), "");
}

TEST(WebRequest, RedirectIsNotFollowedToPlainHttp) {
  LocalHttpServer server;
  server.Serve("/now", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(server.Url("/elsewhere"));
  });
  // The target would answer, so a followed redirect would show up in the count below. The redirect
  // case above checks the error text; this one checks that no request went out.
  server.Answer("/elsewhere", "{}");
  Finish(*WebRequest::Get(server.Url("/now"), Limits()));
  EXPECT_EQ(server.Requests("/elsewhere"), 0);
}

TEST(WebRequest, HttpsVerifiesTheServersCertificate) {
  TempDir dir;
  const std::string key = (dir.path() / "key.pem").string();
  const std::string cert = (dir.path() / "cert.pem").string();
  // A self-signed certificate, which no authority vouches for. The key is left unencrypted so the
  // server can load it without a password.
  const std::string make =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
      "/CN=127.0.0.1 "
      "-keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/now", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{}", "application/json");
  });
  // Binding comes before the thread starts, so the port is known for the address. Listening
  // blocks, hence the thread, and the request waits until the server is running.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  const auto request =
      WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/now", Limits());
  Finish(*request);
  // Stopping makes the listening call return, so the join can finish. Both come before the last
  // checks, since destroying a thread that was not joined ends the program.
  server.stop();
  serving.join();
  // Asks for the word itself, so that a failure to connect for some other reason does not pass as
  // a rejected certificate.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  EXPECT_EQ(request->text(), "");
}

}  // namespace
}  // namespace ark
