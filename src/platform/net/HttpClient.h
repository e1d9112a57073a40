#pragma once
// HTTP GETs on the event loop: libcurl's multi interface with its sockets as
// watched descriptors of the loop and its time-outs as a loop timer. No
// thread is started, so a caller that waits keeps the screen drawing and the
// timers running.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dw::platform {

class EventLoop;

struct HttpRequest {
  std::string url;
  std::string userAgent;
  // Extra request headers, "Name: value" each.
  std::vector<std::string> headers;
  std::chrono::seconds connectTimeout{5};
  // The whole request, redirects included.
  std::chrono::seconds timeout{15};
  // A longer body is a failure, whether or not the server declared its length.
  std::size_t maxBytes = std::size_t{1} << 20;
  int maxRedirects = 5;
};

struct HttpResult {
  // A 2xx answer (or a file read), whole and within maxBytes.
  bool ok = false;
  // The HTTP status of the last answer; 0 when none came (or for a file).
  long status = 0;
  std::string body;
  // Why it failed, for the log: the status, "timed out", the size, or curl's text.
  std::string error;
};

// Requests go to http, https and file addresses only; redirects only to http
// and https. No proxy is used (http_proxy and the like are ignored), every
// request opens a fresh connection, and nothing is answered from a cache.
class HttpClient {
 public:
  explicit HttpClient(EventLoop& loop);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  using Id = std::uint64_t;
  // Starts the request; onDone runs from the loop once it has ended. 0 when
  // it could not start (onDone is then not called).
  Id Get(const HttpRequest& request, std::function<void(HttpResult)> onDone);
  // Ends a request early; its onDone is not called.
  void Cancel(Id id);
  // Requests started and not yet ended.
  std::size_t Running() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace dw::platform
