/*
 * Sets up a keyboard screen over a calling screen and runs the word "enter" on it, so that derived
 * tests can check what a typed text does for a given purpose. SetUp builds both screens and the
 * history, then replaces the service callbacks with recorders that append a readable line to one
 * shared list. Enter stores the purpose, types the text and calls the handler directly, without
 * the dispatcher. Tests then compare the list, the log or the program state, and clear the list
 * themselves between steps.
 */
#pragma once
// "enter" on the keyboard screen "osk.skin", opened over the calling screen
// "radio_player.skin": the history holds both, the keyboard on top. The
// services of the radio, the receivers and the phone are watched in
// `services`, in call order.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "command/HandlerStages.h"
#include "platform/forms/TextBox.h"
#include "touchlist/TouchList.h"

namespace dw::test {

class KeyboardEnterWordTest : public CommandTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, since the screens, the history and the hooks used
    // below belong to it.
    CommandTest::SetUp();
    calling = AddScreen("radio_player.skin");
    keyboard = AddScreen("osk.skin");
    // Pushed in the order in which a user would open them, which leaves the keyboard on top and
    // the caller directly beneath it.
    cs().History.Push("radio_player.skin", "load;radio_player.skin");
    cs().History.Push("osk.skin", "menu;osk.skin");
    WatchServices();
  }

  void WatchServices() {
    // Each callback below holds its own copy of this lambda, so it outlives this function. It
    // writes through `this`, so the callbacks must not run once the fixture is gone.
    auto note = [this](const std::string& call) { services.push_back(call); };
    app().screen.Lists.RadioTune = [note](int32_t f, bool force) {
      note("RadioTune(" + std::to_string(f) + (force ? ", True)" : ", False)"));
    };
    app().player.Transport.XMTune = [note](int32_t c) { note("XMTune(" + std::to_string(c) + ")"); };
    app().player.Transport.SRTune = [note](int32_t c) { note("SRTune(" + std::to_string(c) + ")"); };
    CommandHooks& h = Hooks();
    h.HDSelectSubChannel = [note](int32_t sub) { note("HDSelectSubChannel(" + std::to_string(sub) + ")"); };
    h.FillPresetList = [note](bool last, bool keep) {
      note(std::string("FillPresetList(") + (last ? "True" : "False") + (keep ? ", True)" : ", False)"));
    };
    h.SavePresets = [note](const std::string& path) { note("SavePresets(" + path + ")"); };
    h.XMNewFavList = [note](const std::string& name) { note("XMNewFavList(" + name + ")"); };
    h.SRNewFavList = [note](const std::string& name) { note("SRNewFavList(" + name + ")"); };
    h.XMAddFavorite = [note](int32_t c, int32_t l) {
      note("XMAddFavorite(" + std::to_string(c) + ", " + std::to_string(l) + ")");
    };
    h.SRAddFavorite = [note](int32_t c, int32_t l) {
      note("SRAddFavorite(" + std::to_string(c) + ", " + std::to_string(l) + ")");
    };
    h.DeleteInternalContact = [note] { note("DeleteInternalContact()"); };
    h.DeleteSms = [note](int32_t l, int32_t i) {
      note("DeleteSms(" + std::to_string(l) + ", " + std::to_string(i) + ")");
    };
  }

  StageResult Enter(const std::string& target, const std::string& typed) {
    cs().OSKTarget = target;
    // Needs a text box at index 0. A test that empties `txt` has to call ExecOwnWord itself.
    keyboard->txt[0]->SetText(typed);
    std::string cmd = "enter";
    bool repeat = false;
    const std::optional<StageResult> r = ExecOwnWord(cmd, keyboard, repeat);
    EXPECT_TRUE(r.has_value());
    // Checked on each call: the handler may read the purpose but has to leave it as it was.
    EXPECT_EQ(cs().OSKTarget, target) << "enter keeps the purpose";
    // If the word was not handled, the check above has already failed the test, and None lets it
    // run on without reading an empty optional.
    return r.value_or(StageResult::None);
  }
  std::optional<std::string> Var(const std::string& name) { return app().shell.Variables.Get(name); }
  // Adds the list to the screen's window and makes it the current control. The PL or DL pointer
  // and its Show flag stay untouched, so a test that needs them sets them itself.
  TouchList& List(ScreenHandle& screen, const std::string& name, std::initializer_list<const char*> rows) {
    TouchList& list = screen->Window().Add<TouchList>(name);
    for (const char* row : rows) list.AddItem(row);
    screen->CurrControl = &list;
    return list;
  }

  ScreenHandle calling;
  ScreenHandle keyboard;
  std::vector<std::string> services;
};

}  // namespace dw::test
