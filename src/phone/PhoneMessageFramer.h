#pragma once
// Cuts the byte stream from the phone program into whole messages. A
// message ends at its closing tag "</PhoneControl.NET>"; what comes before
// its opening tag (left-overs of a broken message, noise) is not part of
// it. An "<Error" element that arrives outside any framed message is handed
// on by itself once it is complete, since the phone program sends some
// errors unframed; it goes on whether the next message came in the same
// read or not, and in its place in the stream.
//
// The stream is scanned once: each byte is looked at a bounded number of
// times however the stream is split into reads. An unfinished message
// growing beyond the cap is dropped, and the stream is then skipped up to
// the end of that message or the start of the next one, whichever comes
// first, so a peer that never closes its message cannot grow memory; the
// room a large message took is given back once it went on or was dropped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

inline constexpr std::string_view kPhoneOpenTag = "<PhoneControl.NET>";
inline constexpr std::string_view kPhoneCloseTag = "</PhoneControl.NET>";

class PhoneMessageFramer {
 public:
  // Far above real use: a book of 20,000 contacts is a few MiB.
  static constexpr std::size_t kDefaultCap = std::size_t{64} << 20;

  explicit PhoneMessageFramer(std::size_t cap = kDefaultCap) : cap_(cap) {}

  // Appends bytes as they came; the messages they complete are appended to
  // out in order, each as its raw bytes. Answers true when an unfinished
  // message went over the cap and was dropped by this call.
  bool Take(std::string_view bytes, std::vector<std::string>& out);
  // Forgets everything held (a new connection starts a new stream).
  void Clear();
  // Bytes held for a message not yet complete.
  std::size_t Held() const { return buffer_.size(); }
  // Room the buffer has taken: beyond a small reserve, never much more than
  // it holds once a large message went on or was dropped.
  std::size_t Room() const { return buffer_.capacity(); }

 private:
  // Skipping the rest of a dropped message; true once its end or the next
  // message's start was found (the buffer then starts there).
  bool SkipDropped();
  // Cuts the first whole message off the buffer; false when none is whole.
  bool CutOneMessage(std::vector<std::string>& out);
  // Hands on a complete error that stands before the buffer's first
  // opening tag; false when there is none (yet).
  bool HandOnUnframedError(std::vector<std::string>& out);
  // Where the error element starting at errorAt_ ends (one past it) within
  // the first limit bytes; npos while it is not complete.
  std::size_t UnframedErrorEnd(std::size_t limit);
  void StartRest();

  std::string buffer_;
  std::size_t cap_;
  // Where the next searches go on: earlier bytes were looked at already.
  std::size_t closeScan_ = 0;
  std::size_t openScan_ = 0;
  std::size_t errorScan_ = 0;
  std::size_t errorEndScan_ = 0;
  // The first opening tag and the first unframed "<Error" before it; npos
  // while not seen.
  std::size_t restOpen_ = std::string::npos;
  std::size_t errorAt_ = std::string::npos;
  // The ">" that ends the error's start tag; npos while not seen.
  std::size_t errorTagEnd_ = std::string::npos;
  bool skipping_ = false;
};

}  // namespace dw
