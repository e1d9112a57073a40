#include "phone/PhoneMessageFramer.h"

#include <algorithm>

#include "platform/system/AsciiCase.h"

namespace dw {
namespace {

constexpr std::string_view kUnframedErrorStart = "<Error ";

// The first place at or after from where needle stands, letters compared
// without regard to ASCII case; npos when none.
std::size_t FindFolded(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.empty() || haystack.size() < needle.size()) return std::string_view::npos;
  const char first = platform::FoldAscii(needle.front());
  for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
    if (platform::FoldAscii(haystack[i]) != first) continue;
    if (platform::EqualsFolded(haystack.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

// A search that goes on where the last one stopped must step back far
// enough to find a tag the last read cut in two.
std::size_t BackOff(std::size_t scanned, std::string_view tag) {
  return scanned >= tag.size() - 1 ? scanned - (tag.size() - 1) : 0;
}

// The message proper: from its last opening tag when it holds one (a cut-off
// start before it is no part of it), else as it came.
std::string FromLastOpening(std::string_view piece) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = FindFolded(piece, kPhoneOpenTag, 0); at != std::string_view::npos;
       at = FindFolded(piece, kPhoneOpenTag, at + 1))
    last = at;
  return std::string(last == std::string_view::npos ? piece : piece.substr(last));
}

}  // namespace

bool PhoneMessageFramer::Take(std::string_view bytes, std::vector<std::string>& out) {
  buffer_.append(bytes);
  if (skipping_ && !SkipDropped()) return false;
  CutWholeMessages(out);
  HandOnUnframedError(out);
  if (buffer_.size() <= cap_) return false;
  buffer_.clear();
  StartRest();
  skipping_ = true;
  return true;
}

void PhoneMessageFramer::Clear() {
  buffer_.clear();
  StartRest();
  skipping_ = false;
}

void PhoneMessageFramer::StartRest() {
  closeScan_ = 0;
  restScan_ = 0;
  restFramed_ = false;
  restHasError_ = false;
}

bool PhoneMessageFramer::SkipDropped() {
  const std::size_t close = buffer_.find(kPhoneCloseTag);
  const std::size_t open = FindFolded(buffer_, kPhoneOpenTag, 0);
  if (close == std::string::npos && open == std::string::npos) {
    // Only a tag cut in two at the end can matter.
    const std::size_t keep = kPhoneCloseTag.size() - 1;
    if (buffer_.size() > keep) buffer_.erase(0, buffer_.size() - keep);
    return false;
  }
  if (close != std::string::npos && (open == std::string::npos || close < open))
    buffer_.erase(0, close + kPhoneCloseTag.size());
  else
    buffer_.erase(0, open);
  skipping_ = false;
  StartRest();
  return true;
}

void PhoneMessageFramer::CutWholeMessages(std::vector<std::string>& out) {
  std::size_t start = 0;
  for (std::size_t end = buffer_.find(kPhoneCloseTag, closeScan_); end != std::string::npos;
       end = buffer_.find(kPhoneCloseTag, start)) {
    const std::size_t next = end + kPhoneCloseTag.size();
    out.push_back(FromLastOpening(std::string_view(buffer_).substr(start, next - start)));
    start = next;
  }
  if (start > 0) {
    buffer_.erase(0, start);
    StartRest();
  }
  closeScan_ = BackOff(buffer_.size(), kPhoneCloseTag);
}

void PhoneMessageFramer::HandOnUnframedError(std::vector<std::string>& out) {
  // A rest that opens a framed message waits for its closing tag, an error
  // inside it included.
  if (!restFramed_) {
    const std::size_t from = BackOff(restScan_, kPhoneOpenTag);
    restFramed_ = FindFolded(buffer_, kPhoneOpenTag, from) != std::string::npos;
    if (!restFramed_ && !restHasError_)
      restHasError_ = FindFolded(buffer_, kUnframedErrorStart, BackOff(restScan_, kUnframedErrorStart)) !=
                      std::string::npos;
  }
  restScan_ = buffer_.size();
  if (restFramed_ || !restHasError_) return;
  out.push_back(std::move(buffer_));
  buffer_.clear();
  StartRest();
}

}  // namespace dw
