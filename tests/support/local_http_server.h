#pragma once
// A real HTTP server on the loopback interface, on a free port, for tests and benchmarks of
// web requests. Each path serves what the test sets: a fixed answer, or a hold that accepts the
// request and answers nothing until the server is destroyed.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace ark {

class LocalHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LocalHttpServer() {
    server_.set_keep_alive_max_count(1);
    server_.set_read_timeout(1, 0);
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    });
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not started listening yet would leave it listening for good.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LocalHttpServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void Serve(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
  }
  /// Answers `body` with `status` and the content type.
  void Answer(const std::string& path, std::string body, int status = 200,
              std::string type = "application/json") {
    Serve(path, [body = std::move(body), status, type = std::move(type)](
                    const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, type.c_str());
    });
  }
  /// Accepts requests on `path` and keeps them waiting until the server goes.
  void Hold(const std::string& path) {
    Serve(path, [this](const httplib::Request&, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      release_.wait(lock, [this] { return released_; });
      response.status = 503;
    });
  }

  /// Requests received on `path` so far.
  int Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find(path);
    return found == counts_.end() ? 0 : found->second;
  }

 private:
  void Handle(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      ++counts_[request.path];
      const auto found = handlers_.find(request.path);
      if (found != handlers_.end()) handler = found->second;
    }
    if (handler)
      handler(request, response);
    else
      response.status = 404;
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, int> counts_;
};

}  // namespace ark
