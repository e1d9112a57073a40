#pragma once
// The log file: one line for each message received from the link, written
// as it came (the line ends that followed it included) in the escapes of
// LogText.h, and the lines a mode adds of its own (Note). Without a file
// nothing is written anywhere: numbers and texts never go to stderr.
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace dwphone {

class MessageLog {
 public:
  explicit MessageLog(const std::string& path);
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  // Bytes received from the link.
  void Take(const char* data, size_t n);
  // Forgets the messages before the first one holding text, and that one;
  // true when there was one.
  bool TakeUntil(std::string_view text);
  // The connection ended: what is held is written as it stands.
  void Flush();
  // A line of the mode's own (what the phone sent, a control command).
  void Note(const std::string& line);

 private:
  void WriteComplete(bool ended);
  void Line(const std::string& text);
  void Write(const std::string& text);

  std::FILE* file_ = nullptr;
  std::string held_;
  std::deque<std::string> unchecked_;
};

}  // namespace dwphone
