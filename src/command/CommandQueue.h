#pragma once
// The commands waiting for the dispatcher: wrapped texts exactly as Exec
// will receive them, first item next. Other subsystems append events and
// typed keys, or put a text in front so that it runs next.
//
// Each text carries the exec-table rewrites behind it, so that rows which
// feed themselves or each other end.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

// The exec-table rewrites behind a command: along its own line of descent,
// and in its whole family (every part split off a command that came from
// anywhere but the table, and their parts), which two rows feeding each
// other could otherwise multiply without end. Empty for a text from outside.
struct RewriteFamily {
  int rewrites = 0;
  bool dropped = false;  // one of it was dropped (and logged) already
};
// The runs of a command and of the texts plug-ins gave from inside their
// handling of it and of each other (the command's own run the first): a
// plug-in that runs the command it handles again would otherwise feed
// itself for ever.
struct PluginFeedFamily {
  int runs = 1;
  bool dropped = false;  // one of it was dropped (and logged) already
};
struct RewriteCount {
  int behind = 0;
  std::shared_ptr<RewriteFamily> family;  // none before a rewrite
  // Set for a text a plug-in gave from inside its handling of another.
  std::shared_ptr<PluginFeedFamily> pluginFeeds;
};

class CommandQueue {
 public:
  struct Entry {
    std::string text;
    RewriteCount rewrites;
    // Set for a text a screen gave for itself alone: it runs only while
    // that screen is the one shown.
    ScreenHandle onlyOn{};
  };

  // Appends: runs after everything already waiting.
  void Add(std::string text, RewriteCount rewrites = {}) { items_.push_back({std::move(text), std::move(rewrites)}); }
  // Appends a text that runs only if screen is still shown when its turn
  // comes.
  void AddOnlyOn(std::string text, ScreenHandle screen) { items_.push_back({std::move(text), {}, screen}); }
  // Inserts before the first item (on an empty queue the same as Add).
  void AddFirst(std::string text, RewriteCount rewrites = {}) {
    items_.push_front({std::move(text), std::move(rewrites)});
  }
  // Removes and answers the first item; "" on an empty queue.
  std::string TakeFirst() { return TakeFirstEntry().text; }
  // The same with its rewrite count.
  Entry TakeFirstEntry();

  bool Empty() const { return items_.empty(); }
  std::size_t Count() const { return items_.size(); }
  // Item i, 0 the first; "" past the end.
  const std::string& Item(std::size_t i) const;
  void Clear() { items_.clear(); }

 private:
  std::deque<Entry> items_;
};

}  // namespace dw
