/*
 * Keeps the opened screens in a vector whose back is the newest. Reset leaves one entry and Pop
 * refuses to remove the last, so Top can read the back unchecked.
 */
#include "command/words/ScreenHistory.h"

#include "shell/Text.h"

namespace dw {

void ScreenHistory::Reset() { entries_.assign(1, {"menu.skin", "main"}); }

void ScreenHistory::Push(std::string screen, std::string command) {
  entries_.push_back({std::move(screen), std::move(command)});
}

void ScreenHistory::Pop() {
  if (entries_.size() > 1) entries_.pop_back();
}

std::optional<ScreenHistoryEntry> ScreenHistory::Second() const {
  if (entries_.size() < 2) return std::nullopt;
  return entries_[entries_.size() - 2];
}

std::optional<size_t> ScreenHistory::Find(std::string_view screen) const {
  // With menu, radio and dvd pushed in that order, "radio" gives 1: the number of Pops
  // RecordScreenHistory needs to bring it on top.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (text::IEquals(entries_[entries_.size() - 1 - i].Screen, screen)) return i;
  return std::nullopt;
}

bool ScreenHistory::Mentions(std::string_view part) const {
  for (const ScreenHistoryEntry& e : entries_)
    if (e.Screen.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace dw
