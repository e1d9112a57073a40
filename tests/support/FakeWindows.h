/*
 * Stands in for a desktop's windows so that code driving a platform::WindowBackEnd can be tested
 * in one process. A test fills the store with Add and AddChild, lets the code under test act
 * through the overrides, then reads the call texts, the FakeWindow fields and the two read
 * counters. Actions on a window are recorded first and change state only if the id still exists,
 * so a call on a vanished window still shows up in the record. Queries about an unknown id answer
 * with an empty value, 0 or false.
 */
#pragma once
// Another program's windows without an X server: a back end of the window
// registry that keeps each window's state in memory and writes every action
// to `calls` ("Move 7 10 20 30 40", "Hide 7" ...). Windows are listed top
// first in the order of `order`; a window removed from `windows` is gone.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/WindowBackEnd.h"

namespace dw::test {

struct FakeWindow {
  std::string caption;
  std::vector<std::string> classes;
  platform::Rect bounds;
  bool visible = true;
  bool topMost = false;
  bool framed = true;
  std::optional<int> alpha;
  bool clickThrough = false;
  std::optional<platform::Rect> clip;
  std::vector<std::uint64_t> children;
  // 0 means no owner. No method here sets it, so a test writes it through the reference Add
  // returns.
  std::uint64_t owner = 0;
  bool embedded = false;
  std::string typed;
};

class FakeWindows : public platform::WindowBackEnd {
 public:
  // Adds a window at the bottom of the list of top-level windows.
  FakeWindow& Add(std::uint64_t id, std::string caption, std::vector<std::string> classes,
                  platform::Rect bounds = {0, 0, 100, 100}) {
    // An id already present is reused: its other fields keep their values and it gets a second
    // entry in the list, so pass a new id.
    FakeWindow& w = windows[id];
    w.caption = std::move(caption);
    w.classes = std::move(classes);
    w.bounds = bounds;
    order.push_back(id);
    return w;
  }
  // A child window, not in the top-level list.
  FakeWindow& AddChild(std::uint64_t parent, std::uint64_t id, std::string caption, std::vector<std::string> classes) {
    FakeWindow& w = windows[id];
    w.caption = std::move(caption);
    w.classes = std::move(classes);
    // An unknown parent is created here, alive but not listed as top-level. The reference w
    // survives that insertion because map elements do not move.
    windows[parent].children.push_back(id);
    return w;
  }
  void Remove(std::uint64_t id) {
    // Ends the life of references and pointers to this window. A parent's children list keeps the
    // id.
    windows.erase(id);
    std::erase(order, id);
  }
  FakeWindow* Get(std::uint64_t id) {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
  }

  std::vector<std::uint64_t> TopLevel() override {
    ++listings;
    return order;
  }
  bool Alive(std::uint64_t id) override { return windows.contains(id); }
  std::string Caption(std::uint64_t id) override {
    // Counted even when the id is unknown.
    ++captionReads;
    auto* w = Get(id);
    return w ? w->caption : std::string();
  }
  std::vector<std::string> ClassNames(std::uint64_t id) override {
    auto* w = Get(id);
    return w ? w->classes : std::vector<std::string>{};
  }
  std::vector<std::uint64_t> Children(std::uint64_t id) override {
    auto* w = Get(id);
    return w ? w->children : std::vector<std::uint64_t>{};
  }
  std::uint64_t Owner(std::uint64_t id) override {
    auto* w = Get(id);
    return w ? w->owner : 0;
  }
  std::optional<platform::Rect> Bounds(std::uint64_t id) override {
    auto* w = Get(id);
    return w ? std::optional<platform::Rect>(w->bounds) : std::nullopt;
  }
  void Move(std::uint64_t id, const platform::Rect& r) override {
    Record(
        "Move", id,
        " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " + std::to_string(r.h));
    if (auto* w = Get(id)) w->bounds = r;
  }
  void Show(std::uint64_t id) override {
    Record("Show", id);
    if (auto* w = Get(id)) w->visible = true;
  }
  void Hide(std::uint64_t id) override {
    Record("Hide", id);
    // Hiding also drops the topmost state without a separate "NotTopMost" entry, and Show does not
    // bring it back.
    if (auto* w = Get(id)) w->visible = w->topMost = false;
  }
  void Close(std::uint64_t id) override {
    Record("Close", id);
    Remove(id);
  }
  void SetTopMost(std::uint64_t id, bool on) override {
    Record(on ? "TopMost" : "NotTopMost", id);
    if (auto* w = Get(id)) w->topMost = on;
  }
  void Raise(std::uint64_t id) override {
    Record("Raise", id);
    // Without this check, raising a child or a vanished window would add it to the top-level list.
    // With order 5, 7, 9, raising 7 gives 7, 5, 9.
    if (std::find(order.begin(), order.end(), id) != order.end()) {
      std::erase(order, id);
      order.insert(order.begin(), id);
    }
  }
  // Only recorded: the order stays as it was, as with PlaceBehind.
  void Lower(std::uint64_t id) override { Record("Lower", id); }
  void PlaceBehind(std::uint64_t id, std::uint64_t other) override {
    Record("PlaceBehind", id, " " + std::to_string(other));
  }
  void SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) override {
    // Alpha 128 with click-through on window 7 gives "Opacity 7 128 through"; no alpha and no
    // click-through gives "Opacity 7 none".
    Record("Opacity", id,
           " " + (alpha ? std::to_string(*alpha) : std::string("none")) + (clickThrough ? " through" : ""));
    if (auto* w = Get(id)) {
      w->alpha = alpha;
      w->clickThrough = clickThrough;
    }
  }
  void Clip(std::uint64_t id, const platform::Rect& r) override {
    Record(
        "Clip", id,
        " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " + std::to_string(r.h));
    if (auto* w = Get(id)) w->clip = r;
  }
  void SetFramed(std::uint64_t id, bool on) override {
    Record(on ? "Framed" : "Unframed", id);
    if (auto* w = Get(id)) w->framed = on;
  }
  // The offsets appear only in the call text; bounds stay unchanged.
  void Embed(std::uint64_t id, int dx, int dy) override {
    Record("Embed", id, " " + std::to_string(dx) + " " + std::to_string(dy));
    if (auto* w = Get(id)) w->embedded = true;
  }
  void Release(std::uint64_t id, std::uint64_t parent) override {
    Record("Release", id, " " + std::to_string(parent));
    if (auto* w = Get(id)) w->embedded = false;
  }
  void Repaint(std::uint64_t id) override { Record("Repaint", id); }
  void SetForeground(std::uint64_t id) override {
    Record("Foreground", id);
    if (Get(id)) foreground = id;
  }
  // A foreground window that has since been removed reads as 0, though the stored id remains and
  // counts again if that id is added anew.
  std::uint64_t Foreground() override { return Get(foreground) ? foreground : 0; }
  void TypeKeys(std::uint64_t id, const std::string& keys) override {
    Record("Keys", id, " " + keys);
    if (auto* w = Get(id)) w->typed += keys;
  }
  void PostKey(std::uint64_t id, int vk) override { Record("PostKey", id, " " + std::to_string(vk)); }
  void PressKey(int vk) override { calls.push_back("PressKey " + std::to_string(vk)); }
  void KeyEvent(int vk, bool down) override { calls.push_back((down ? "KeyDown " : "KeyUp ") + std::to_string(vk)); }
  std::optional<platform::Rect> WorkArea() override { return workArea; }
  std::uint64_t EmbeddedChild(const std::string& caption) override {
    // The map runs in ascending id order, so the lowest id wins when captions match. Captions are
    // compared directly, leaving captionReads alone.
    for (auto& [id, w] : windows)
      if (w.embedded && w.caption == caption) return id;
    return 0;
  }

  std::map<std::uint64_t, FakeWindow> windows;
  std::vector<std::uint64_t> order;
  std::vector<std::string> calls;
  std::uint64_t foreground = 0;
  std::optional<platform::Rect> workArea;
  int listings = 0;
  int captionReads = 0;

 private:
  // No space is put before rest, so callers supply their own leading one.
  void Record(const char* what, std::uint64_t id, const std::string& rest = "") {
    calls.push_back(std::string(what) + " " + std::to_string(id) + rest);
  }
};

}  // namespace dw::test
