/*
 * Runs one blocking GET for the two download calls, which differ only in what they do with the
 * body. Both go through Fetch, which starts the request and turns the event loop until the
 * callback has filled the result, the wait runs out or the program is closing. Fetch logs its own
 * failures and returns nullopt, so its callers only log what goes wrong after it. Log lines pass
 * the address through AddressForLog first.
 */
#include "extensions/Download.h"

#include <algorithm>
#include <optional>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/net/HttpClient.h"
#include "platform/system/AtomicFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "shell/power/Shutdown.h"

namespace dw {
namespace {

constexpr std::size_t kMaxAnswerBytes = std::size_t{1} << 20;
constexpr std::chrono::milliseconds kSlice{100};

// Strips only the space character, so line ends and tabs stay: " a\n " becomes "a\n". Text of
// nothing but spaces becomes empty.
std::string TrimBlanks(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void LogFailure(const std::string& address, const std::string& why) {
  WriteDebugLog("ERROR: Internet: " + AddressForLog(address) + ": " + why);
}

// Keeps the wait between 1 and 120 seconds: a setting of 0 gives 1, and 500 gives 120.
std::chrono::seconds Timeout() {
  return std::chrono::seconds(std::clamp<int>(app().shell.internettimeout, 1, 120));
}

// Runs one GET to its end with the loop running. nullopt (and a log line)
// when it failed.
std::optional<std::string> Fetch(const std::string& address) {
  // The program's own loop; a caller without one (a tool) gets a private loop.
  std::optional<platform::SystemClock> ownClock;
  std::optional<platform::EventLoop> ownLoop;
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  if (!loop) {
    ownClock.emplace();
    ownLoop.emplace(*ownClock);
    loop = &*ownLoop;
  }
  platform::HttpRequest request;
  request.url = address;
  request.userAgent = "userAgent";
  request.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
  request.timeout = Timeout();
  request.maxBytes = kMaxAnswerBytes;

  platform::HttpClient client(*loop);
  std::optional<platform::HttpResult> result;
  const platform::HttpClient::Id id = client.Get(request, [&](platform::HttpResult r) { result = std::move(r); });
  if (!id) {
    LogFailure(address, "the request could not start");
    return std::nullopt;
  }
  // curl ends the request at the time-out; the loop's own bound is a margin
  // behind it in case curl does not.
  const auto giveUp = std::chrono::steady_clock::now() + request.timeout + std::chrono::seconds(5);
  while (!result) {
    if (loop->QuitRequested() || CloseRequested()) {
      // The callback writes to the local result by reference, so the request is cancelled before
      // this function returns.
      client.Cancel(id);
      LogFailure(address, "the program is closing");
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      client.Cancel(id);
      LogFailure(address, "timed out");
      return std::nullopt;
    }
    // The condition does not look at the deadline; the slice brings control back at least about
    // every 100 ms so that the loop above can check it.
    loop->RunUntil([&] { return result.has_value() || loop->QuitRequested() || CloseRequested(); }, kSlice);
  }
  if (!result->ok) {
    LogFailure(address, result->error);
    return std::nullopt;
  }
  return TrimBlanks(std::move(result->body));
}

}  // namespace

std::string AddressForLog(const std::string& address) {
  std::string text = address;
  // "//user:password@host" → "//***@host"
  if (const auto scheme = text.find("//"); scheme != std::string::npos) {
    const auto hostEnd = text.find_first_of("/?#", scheme + 2);
    const auto at = text.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at != std::string::npos && at > scheme + 2 && (hostEnd == std::string::npos || at < hostEnd))
      text.replace(scheme + 2, at - (scheme + 2), "***");
  }
  // "key=value" → "key=***", whatever stands before "key"
  for (std::size_t pos = 0; (pos = text.find("key=", pos)) != std::string::npos;) {
    pos += 4;
    const auto end = text.find_first_of("&#", pos);
    text.replace(pos, (end == std::string::npos ? text.size() : end) - pos, "***");
    // Continues behind the three stars just written: "key=abc&x=1" becomes "key=***&x=1" and the
    // search resumes at the "&".
    pos += 3;
  }
  return text;
}

int16_t DownloadToFile(const std::string& address, const std::string& path) {
  const auto body = Fetch(address);
  // Only nullopt is a failure; an empty body is still written and gives 1.
  if (!body) return 0;
  std::string why;
  if (!platform::WriteFileAtomic(paths::ToSlashes(path), *body, &why)) {
    LogFailure(address, "cannot write " + path + ": " + why);
    return 0;
  }
  return 1;
}

// An empty answer and a failed one look the same to the caller; only the log tells them apart.
std::string DownloadToString(const std::string& address) { return Fetch(address).value_or(""); }

}  // namespace dw
