/*
 * Runs HTTP and file requests on the event loop's thread through curl's multi interface. curl says
 * which sockets and what time-out it wants, OnSocket and OnTimeout turn that into loop watches and
 * one timer, and both lead back into Act, which lets curl work and then hands out finished
 * results. Each request lives in a Transfer from Start until Drop. Results are delivered from the
 * loop, after the request has been taken out of the table.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <poll.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "platform/system/SpareRoom.h"

namespace dw::platform {
namespace {

void InitCurlOnce() {
  // curl's global set-up is done once per process, before the first handle is made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Shared ownership lets loop callbacks hold a weak reference and Act hold a strong one, so this
// object can outlast the HttpClient while a callback runs.
struct HttpClient::Impl : std::enable_shared_from_this<Impl> {
  // Kept behind a unique_ptr because curl holds pointers to it and to its error buffer; its
  // address must not change while the handle exists.
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::size_t maxBytes = 0;
    bool tooLong = false;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    std::function<void(HttpResult)> onDone;
  };

  explicit Impl(EventLoop& l) : loop(l), timer(l, 0, false) {}

  EventLoop& loop;
  CURLM* multi = nullptr;
  Timer timer;
  std::map<Id, std::unique_ptr<Transfer>> transfers;
  // The loop's watch of each socket curl asked us to watch.
  std::map<curl_socket_t, EventLoop::WatchId> watches;
  // Starts at 1, since 0 means failure in Start and no match in FinishDone.
  Id nextId = 1;

  // Separate from the constructor because weak_from_this gives an empty reference until a
  // shared_ptr owns the object.
  void Open() {
    InitCurlOnce();
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::OnSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::OnTimeout);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    std::weak_ptr<Impl> self = weak_from_this();
    timer.SetOnTimer([self] {
      if (auto impl = self.lock()) {
        // Loop timers repeat, while curl wants a single call. Switched off before Act, as curl may
        // ask for a new time-out during it and that one must stay armed.
        impl->timer.SetEnabled(false);
        impl->Act(CURL_SOCKET_TIMEOUT, 0);
      }
    });
  }

  // Handles leave the multi handle before it is cleaned up, and both need the loop still alive.
  // Clearing multi makes a later Act or Start return at once.
  void Close() {
    while (!transfers.empty()) Drop(transfers.begin()->first);
    for (auto& [fd, watch] : watches) loop.Unwatch(watch);
    watches.clear();
    timer.SetEnabled(false);
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
  }

  // curl tells which socket to watch for what.
  static int OnSocket(CURL*, curl_socket_t fd, int what, void* userp, void*) {
    auto* impl = static_cast<Impl*>(userp);
    // The loop has no call to change a watch's events, so the old watch is replaced by a new one.
    impl->Unwatch(fd);
    if (what == CURL_POLL_REMOVE) return 0;
    short events = 0;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= POLLIN;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= POLLOUT;
    std::weak_ptr<Impl> self = impl->weak_from_this();
    impl->watches[fd] = impl->loop.WatchFd(fd, events, [self, fd](short revents) {
      auto impl = self.lock();
      if (!impl) return;
      int flags = 0;
      if (revents & POLLIN) flags |= CURL_CSELECT_IN;
      if (revents & POLLOUT) flags |= CURL_CSELECT_OUT;
      // Error conditions are passed on too, so that curl notices the broken socket and ends its
      // transfer.
      if (revents & (POLLERR | POLLHUP | POLLNVAL)) flags |= CURL_CSELECT_ERR;
      impl->Act(fd, flags);
    });
    return 0;
  }

  // curl asks to be called again after timeoutMs (-1: no time-out wanted).
  static int OnTimeout(CURLM*, long timeoutMs, void* userp) {
    auto* impl = static_cast<Impl*>(userp);
    if (timeoutMs < 0) {
      impl->timer.SetEnabled(false);
      return 0;
    }
    // A timer of 0 ms never fires: at least 1 ms, which the loop treats as due now.
    impl->timer.SetEnabled(false);
    // The upper bound keeps the value within int; 0 becomes 1 and 250 stays 250.
    impl->timer.SetInterval(timeoutMs > 0 ? static_cast<int>(std::min<long>(timeoutMs, 1 << 30)) : 1);
    impl->timer.SetEnabled(true);
    return 0;
  }

  void Unwatch(curl_socket_t fd) {
    auto it = watches.find(fd);
    if (it == watches.end()) return;
    loop.Unwatch(it->second);
    watches.erase(it);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const size_t n = size * count;
    // A chunk that would pass the limit is refused whole: with a limit of 1000 and 900 held, 100
    // more bytes fit but 200 do not.
    if (t->body.size() + n > t->maxBytes) {
      t->tooLong = true;
      return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  void Act(curl_socket_t fd, int flags) {
    if (!multi) return;
    // Hold this object: a finished request's callback may drop the client.
    auto keep = shared_from_this();
    int running = 0;
    // The socket, timer and body callbacks above can run inside this call.
    curl_multi_socket_action(multi, fd, flags, &running);
    FinishDone();
  }

  // Collects all finished transfers first and calls their callbacks afterwards, so that a callback
  // may start or cancel requests without disturbing the loop over curl's messages.
  void FinishDone() {
    std::vector<std::pair<std::function<void(HttpResult)>, HttpResult>> done;
    bool large = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Id id = 0;
      for (auto& [key, t] : transfers)
        if (t->easy == msg->easy_handle) id = key;
      if (!id) continue;
      // Measured before ResultOf moves the body out.
      large = large || transfers[id]->body.size() > kKeptBufferRoom;
      // The message is read before Drop, because removing the handle makes it invalid.
      HttpResult result = ResultOf(*transfers[id], msg->data.result);
      auto onDone = std::move(transfers[id]->onDone);
      Drop(id);
      done.emplace_back(std::move(onDone), std::move(result));
    }
    // Called after curl's bookkeeping: a callback may start the next request.
    for (auto& [onDone, result] : done)
      if (onDone) onDone(std::move(result));
    // A long answer's memory is free now that its callback has it or it
    // was refused: back to the system with it.
    done.clear();
    if (large) GiveFreedMemoryBack();
  }

  // The length check comes first: a transfer stopped by OnBody ends as a write error, which would
  // hide the real reason. The body is moved out only on success.
  static HttpResult ResultOf(Transfer& t, CURLcode code) {
    HttpResult r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    char* scheme = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_SCHEME, &scheme);
    // A file has no HTTP status, so the 200 to 299 check is skipped for it.
    const bool file = scheme && (std::string(scheme) == "FILE" || std::string(scheme) == "file");
    if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "the answer is longer than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.error = "timed out";
    } else if (code != CURLE_OK) {
      r.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
    } else if (!file && (r.status < 200 || r.status > 299)) {
      r.error = "HTTP status " + std::to_string(r.status);
    } else {
      r.ok = true;
      r.body = std::move(t.body);
    }
    return r;
  }

  // Does nothing for an unknown or finished id. The handle goes before the header list and
  // Transfer it points to, and onDone is destroyed without being called.
  void Drop(Id id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    Transfer& t = *it->second;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    transfers.erase(it);
  }

  // Answers 0 when the request could not be started, and onDone is then not called.
  Id Start(const HttpRequest& req, std::function<void(HttpResult)> onDone) {
    if (!multi) return 0;
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return 0;
    t->maxBytes = req.maxBytes;
    t->onDone = std::move(onDone);
    for (const auto& h : req.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(e, CURLOPT_USERAGENT, req.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // A direct connection: proxy settings of the environment are ignored.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    // Each request opens its own connection and closes it afterwards.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // A file may be asked for directly, but a redirect cannot lead to one.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(req.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(req.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(req.timeout.count()));
    // Keeps curl from using signals for its time-outs.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Refuses an answer whose announced length is too large; OnBody catches one that announces
    // none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    const Id id = nextId++;
    Transfer* raw = t.get();
    transfers.emplace(id, std::move(t));
    // Adding the handle makes curl ask for a time-out, so the transfer begins from the loop and
    // onDone does not run inside Get.
    if (curl_multi_add_handle(multi, raw->easy) != CURLM_OK) {
      raw->onDone = nullptr;
      Drop(id);
      return 0;
    }
    return id;
  }
};

HttpClient::HttpClient(EventLoop& loop) : impl_(std::make_shared<Impl>(loop)) { impl_->Open(); }

// Closed explicitly, since Act may still hold the Impl when a callback destroys the client.
HttpClient::~HttpClient() { impl_->Close(); }

HttpClient::Id HttpClient::Get(const HttpRequest& request, std::function<void(HttpResult)> onDone) {
  return impl_->Start(request, std::move(onDone));
}

void HttpClient::Cancel(Id id) { impl_->Drop(id); }

// A request whose callback is running is no longer counted.
std::size_t HttpClient::Running() const { return impl_->transfers.size(); }

}  // namespace dw::platform
