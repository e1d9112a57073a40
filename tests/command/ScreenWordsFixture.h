#pragma once
// The dispatcher's fixture with the screen commands' neighbours watched:
// every call of the skin loader, the snapshot window, the sources' screen
// change steps, speech and window stacking is written to `calls` as a short
// text. The skin loader builds a screen by name (its effects "none given")
// unless the name is in `missing`.
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "command/words/ScreenChangeSteps.h"
#include "platform/forms/Form.h"
#include "skin/ScreenList.h"

namespace dw::test {

class ScreenWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().shell.skinpath = "/skins/";
    app().shell.screenlimit = 0;
    app().shell.transition = -1;
    NoEffects(*menu);
    CommandHooks& h = Hooks();
    h.LoadSkin = [this](const std::string& folder, const std::string& file, SkinForm& s, bool silent) {
      Record("LoadSkin " + folder + " " + file + (silent ? " silent" : ""));
      if (missing.contains(file)) return false;
      s.Tag = file;
      NoEffects(s);
      if (buildLoadedScreen) buildLoadedScreen(s);
      return true;
    };
    h.CopyCat = [this] { Record("CopyCat"); };
    h.HideEx = [this](int16_t effect, double seconds) {
      char text[64];
      std::snprintf(text, sizeof text, "HideEx %d %.1f", effect, seconds);
      Record(text);
    };
    h.BeforeScreenChange = [this](ScreenHandle old, const std::string& target) {
      Record("Before " + TagOf(old) + " " + target);
    };
    h.AfterScreenChange = [this](ScreenHandle old, const std::string& target, bool resize) {
      Record("After " + TagOf(old) + " " + target + (resize ? " resize" : ""));
    };
    h.SpeakText = [this](const std::string& text, bool) { Record("Speak " + text); };
    h.SetTopMost = [this](uint64_t w) { Record("TopMost " + WindowName(w)); };
    h.SetNotTopMost = [this](uint64_t w) { Record("NotTopMost " + WindowName(w)); };
    h.ShowAppWindow = [this](const std::string& name, bool hide) {
      Record("ShowAppWindow " + name + (hide ? " hide" : ""));
    };
  }

  static void NoEffects(SkinForm& s) {
    s.Effect = -1;
    s.EffectIn = -1;
    s.TransTime = 0.5;
  }
  static std::string TagOf(const ScreenHandle& h) { return h.Get() ? h->Tag : "?"; }
  // A screen's window by its tag, any other window by its number.
  static std::string WindowName(uint64_t w) {
    for (const ScreenHandle& s : app().screen.Screens)
      if (s.Get() && WindowId(*s) == w) return s->Tag;
    return std::to_string(w);
  }
  void Record(const std::string& call) { calls.push_back(call); }
  // Adds a loaded screen's items (by its tag) before the program sees it.
  std::function<void(SkinForm&)> buildLoadedScreen;
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }
  // A loaded screen with no effects of its own.
  ScreenHandle AddPlain(const std::string& tag) {
    ScreenHandle h = AddScreen(tag);
    NoEffects(*h);
    return h;
  }
  std::vector<std::string> Tags() const {
    std::vector<std::string> out;
    for (const ScreenHandle& s : app().screen.Screens) out.push_back(TagOf(s));
    return out;
  }
  std::vector<std::string> HistoryScreens() const {
    std::vector<std::string> out;
    ScreenHistory copy = cs().History;
    while (copy.Size() > 1) {
      out.push_back(copy.Top().Screen);
      copy.Pop();
    }
    out.push_back(copy.Top().Screen);
    return out;
  }
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < cs().CommandQueue.Count(); ++i) out.push_back(cs().CommandQueue.Item(i));
    return out;
  }
  CommandState& cs() const { return app().command; }

  std::set<std::string> missing;
  std::vector<std::string> calls;
};

}  // namespace dw::test
