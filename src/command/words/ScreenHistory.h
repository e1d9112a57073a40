#pragma once
// The way back: the screens opened, newest first, each with the command that
// opened it. The bottom entry (the main menu and "main") is never removed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct ScreenHistoryEntry {
  std::string Screen;   // skin file name
  std::string Command;  // the command that opened it
};

class ScreenHistory {
 public:
  ScreenHistory() { Reset(); }
  // Back to the main menu alone, opened by "main".
  void Reset();
  void Push(std::string screen, std::string command);
  // Drops the newest entry; the bottom entry stays.
  void Pop();
  const ScreenHistoryEntry& Top() const { return entries_.back(); }
  // The entry under the newest one; nullopt with the bottom entry alone.
  std::optional<ScreenHistoryEntry> Second() const;
  // The newest entry whose screen is this whole name (any letter case),
  // counted from the newest (0); nullopt when there is none.
  std::optional<size_t> Find(std::string_view screen) const;
  size_t Size() const { return entries_.size(); }
  // Some entry's screen name holds part (exact case, anywhere in the name).
  bool Mentions(std::string_view part) const;

 private:
  std::vector<ScreenHistoryEntry> entries_;  // oldest first
};

}  // namespace dw
