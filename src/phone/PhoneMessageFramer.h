#pragma once
// Cuts the byte stream from the phone program into whole messages. A
// message ends at its closing tag "</PhoneControl.NET>"; what comes before
// its opening tag (left-overs of a broken message, noise) is not part of
// it. An "<Error " text that arrives outside any framed message is handed
// on by itself as soon as it is seen, since the phone program sends some
// errors unframed.
//
// The stream is scanned once: each byte is looked at a bounded number of
// times however the stream is split into reads. An unfinished message
// growing beyond the cap is dropped, and the stream is then skipped up to
// the end of that message or the start of the next one, whichever comes
// first, so a peer that never closes its message cannot grow memory.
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
  void SetCapForTest(std::size_t cap) { cap_ = cap; }

 private:
  // Skipping the rest of a dropped message; true once its end or the next
  // message's start was found (the buffer then starts there).
  bool SkipDropped();
  void CutWholeMessages(std::vector<std::string>& out);
  // Hands on the rest when it is an error outside any framed message.
  void HandOnUnframedError(std::vector<std::string>& out);
  void StartRest();

  std::string buffer_;
  std::size_t cap_;
  // Where the next searches go on: earlier bytes were looked at already.
  std::size_t closeScan_ = 0;
  std::size_t restScan_ = 0;
  bool restFramed_ = false;
  bool restHasError_ = false;
  bool skipping_ = false;
};

}  // namespace dw
