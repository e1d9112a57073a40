#include "phone/PhoneMessageFramer.h"

#include <algorithm>

#include "platform/system/AsciiCase.h"
#include "platform/system/SpareRoom.h"

namespace dw {
namespace {

constexpr std::string_view kUnframedErrorStart = "<Error";
constexpr std::string_view kUnframedErrorClose = "</Error>";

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
  // In stream order: an unframed error before the next message, then that
  // message, and so on.
  while (HandOnUnframedError(out) || CutOneMessage(out)) {
  }
  if (buffer_.size() <= cap_) {
    // A large message cut off the front leaves its room behind.
    platform::ReleaseSpareRoom(buffer_);
    return false;
  }
  std::string().swap(buffer_);
  StartRest();
  skipping_ = true;
  return true;
}

void PhoneMessageFramer::Clear() {
  std::string().swap(buffer_);
  StartRest();
  skipping_ = false;
}

void PhoneMessageFramer::StartRest() {
  closeScan_ = 0;
  openScan_ = 0;
  errorScan_ = 0;
  errorEndScan_ = 0;
  restOpen_ = std::string::npos;
  errorAt_ = std::string::npos;
  errorTagEnd_ = std::string::npos;
}

bool PhoneMessageFramer::SkipDropped() {
  const std::size_t close = buffer_.find(kPhoneCloseTag);
  const std::size_t open = FindFolded(buffer_, kPhoneOpenTag, 0);
  if (close == std::string::npos && open == std::string::npos) {
    // Only a tag cut in two at the end can matter.
    const std::size_t keep = kPhoneCloseTag.size() - 1;
    if (buffer_.size() > keep) buffer_.erase(0, buffer_.size() - keep);
    platform::ReleaseSpareRoom(buffer_);
    return false;
  }
  if (close != std::string::npos && (open == std::string::npos || close < open))
    buffer_.erase(0, close + kPhoneCloseTag.size());
  else
    buffer_.erase(0, open);
  platform::ReleaseSpareRoom(buffer_);
  skipping_ = false;
  StartRest();
  return true;
}

bool PhoneMessageFramer::CutOneMessage(std::vector<std::string>& out) {
  const std::size_t end = buffer_.find(kPhoneCloseTag, closeScan_);
  if (end == std::string::npos) {
    closeScan_ = BackOff(buffer_.size(), kPhoneCloseTag);
    return false;
  }
  const std::size_t next = end + kPhoneCloseTag.size();
  out.push_back(FromLastOpening(std::string_view(buffer_).substr(0, next)));
  buffer_.erase(0, next);
  StartRest();
  return true;
}

bool PhoneMessageFramer::HandOnUnframedError(std::vector<std::string>& out) {
  if (restOpen_ == std::string::npos) {
    restOpen_ = FindFolded(buffer_, kPhoneOpenTag, openScan_);
    openScan_ = BackOff(buffer_.size(), kPhoneOpenTag);
  }
  // Only what stands before the next message's opening tag is unframed.
  const std::size_t limit = restOpen_ == std::string::npos ? buffer_.size() : restOpen_;
  if (errorAt_ == std::string::npos) {
    const std::string_view head = std::string_view(buffer_).substr(0, limit);
    for (std::size_t at = FindFolded(head, kUnframedErrorStart, errorScan_); at != std::string_view::npos;
         at = FindFolded(head, kUnframedErrorStart, at + 1)) {
      // "<Error" must be the whole name: "<Errors" is another element.
      if (at + kUnframedErrorStart.size() >= head.size()) {
        errorScan_ = at;  // its next byte is still to come
        return false;
      }
      const char after = head[at + kUnframedErrorStart.size()];
      if (after == ' ' || after == '>' || after == '/' || after == '\t' || after == '\r' || after == '\n') {
        errorAt_ = at;
        break;
      }
    }
    if (errorAt_ == std::string::npos) {
      errorScan_ = BackOff(head.size(), kUnframedErrorStart);
      return false;
    }
    errorEndScan_ = errorAt_ + kUnframedErrorStart.size();
  }
  const std::size_t end = UnframedErrorEnd(limit);
  if (end == std::string::npos) return false;
  out.push_back(buffer_.substr(errorAt_, end - errorAt_));
  buffer_.erase(0, end);
  StartRest();
  return true;
}

std::size_t PhoneMessageFramer::UnframedErrorEnd(std::size_t limit) {
  const std::string_view head = std::string_view(buffer_).substr(0, limit);
  // The start tag ends at its first ">": "/>" closes the element there.
  if (errorTagEnd_ == std::string::npos) {
    errorTagEnd_ = head.find('>', errorEndScan_);
    if (errorTagEnd_ == std::string_view::npos) {
      errorEndScan_ = head.size();
      return std::string::npos;
    }
    if (head[errorTagEnd_ - 1] == '/') return errorTagEnd_ + 1;
    errorEndScan_ = errorTagEnd_ + 1;
  }
  const std::size_t close = FindFolded(head, kUnframedErrorClose, errorEndScan_);
  if (close != std::string_view::npos) return close + kUnframedErrorClose.size();
  errorEndScan_ = std::max(errorTagEnd_ + 1, BackOff(head.size(), kUnframedErrorClose));
  return std::string::npos;
}

}  // namespace dw
