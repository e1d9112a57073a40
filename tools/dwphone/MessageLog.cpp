#include "MessageLog.h"

#include <iostream>

#include "Framing.h"
#include "LogText.h"

namespace dwphone {
namespace {

// A message that never ends is not kept beyond this.
constexpr size_t kMaxHeld = size_t{128} << 20;
// The messages an "expect" may still find; older ones are forgotten.
constexpr size_t kMaxUnchecked = 1024;

}  // namespace

MessageLog::MessageLog(const std::string& path) {
  if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
  if (!path.empty() && !file_) std::cerr << "dwphone: cannot write the log " << path << "\n";
}

MessageLog::~MessageLog() {
  if (file_) std::fclose(file_);
}

void MessageLog::Take(const char* data, size_t n) {
  held_.append(data, n);
  WriteComplete(false);
  if (held_.size() > kMaxHeld) {
    Line("(" + std::to_string(held_.size()) + " bytes without an end dropped)");
    held_.clear();
  }
}

bool MessageLog::TakeUntil(std::string_view text) {
  while (!unchecked_.empty()) {
    const bool found = unchecked_.front().find(text) != std::string::npos;
    unchecked_.pop_front();
    if (found) return true;
  }
  return false;
}

void MessageLog::Flush() {
  WriteComplete(true);
  if (!held_.empty()) Line(EscapeForLog(held_));
  held_.clear();
}

void MessageLog::Note(const std::string& line) { Write(EscapeForLog(line)); }

// A message is written once its line end or the next byte is known, so the
// line end that follows it is on its line.
void MessageLog::WriteComplete(bool ended) {
  size_t start = 0;
  for (;;) {
    const size_t close = held_.find(kCloseTag, start);
    if (close == std::string::npos) break;
    const size_t closed = close + kCloseTag.size();
    size_t end = closed;
    while (end < held_.size() && (held_[end] == '\r' || held_[end] == '\n')) ++end;
    if (closed == held_.size() && !ended) break;
    Line(EscapeForLog(std::string_view(held_).substr(start, end - start)));
    start = end;
  }
  held_.erase(0, start);
}

void MessageLog::Line(const std::string& text) {
  unchecked_.push_back(text);
  if (unchecked_.size() > kMaxUnchecked) unchecked_.pop_front();
  Write(text);
}

void MessageLog::Write(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace dwphone
