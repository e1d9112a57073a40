#pragma once
// A shown screen whose four lists hold rows, with a record, in order, of
// what their handlers do: idle reasons, texts handed to Exec (with their
// repeat flag), tuning, playing, phone entries, label texts and the program
// window put in front.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/TouchWheel.h"
#include "playback/FakePlayer.h"
#include "screen/TouchFixture.h"
#include "shell/App.h"
#include "touchlist/TouchList.h"
#include "touchlist/TouchListEvents.h"

namespace dw::test {

// A player that notes what it is asked to play.
class RecordingPlayer : public FakePlayer {
 public:
  explicit RecordingPlayer(std::function<void(int32_t)> heard) : heard_(std::move(heard)) {}
  void PlayItem(int32_t& index) override { heard_(index); }

 private:
  std::function<void(int32_t)> heard_;
};

class ListEventTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    auto& lists = app().screen.Lists;
    lists.IdleInput = [this](const SkinForm&, const std::string& reason) { Note("idle " + reason); };
    lists.RadioTune = [this](int32_t f, bool force) { Note("tune " + std::to_string(f) + (force ? " forced" : "")); };
    lists.XMTune = [this](int16_t c) { Note("xm " + std::to_string(c)); };
    lists.SRTune = [this](int16_t c) { Note("sr " + std::to_string(c)); };
    lists.SelectPhoneListEntry = [this](int32_t& i) { Note("phone " + std::to_string(i)); };
    app().screen.Services.refresh.SetLabelByTag = [this](const std::string& name, const std::string& text) {
      Note("label " + name + "=" + text);
    };
    app().screen.Touch.PlaceBehindApp = [this](platform::FormHandle, const std::string& program) {
      Note("behind " + program);
    };
    app().player.Player = std::make_shared<RecordingPlayer>([this](int32_t i) { Note("play " + std::to_string(i)); });
    wheel = &screen().Window().Add<TouchWheel>("TW");
    screen().TW = wheel;
  }

  // Rows given as type & value (& LF & display text).
  static void Fill(TouchList& list, const std::vector<std::string>& rows) {
    list.Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      list.AddItem(rows[i].substr(3));
      list.SetItem(static_cast<int32_t>(i), rows[i].substr(3), rows[i].substr(0, 3));
    }
  }

  // Delivers one tag as the list's event timer would.
  void Tag(TouchList& list, const std::string& tag) { ASSERT_TRUE(RaiseEventTag(tag, list.Events)) << tag; }

  // What happened so far, in order; the record then starts afresh.
  std::vector<std::string> Calls() {
    SyncExec();
    std::vector<std::string> out = std::move(calls);
    calls.clear();
    return out;
  }
  void Forget() {
    Calls();
    ClearLog();
    execSeen = 0;
  }

  void Note(const std::string& what) {
    SyncExec();
    calls.push_back(what);
  }
  // Texts that reached Exec since the last look go first.
  void SyncExec() {
    const std::vector<std::string> texts = ExecTexts();
    for (size_t i = execSeen; i < texts.size(); ++i) calls.push_back(texts[i]);
    execSeen = texts.size();
  }

  SkinForm& s() { return screen(); }
  TouchList& PL() { return *screen().PL; }
  TouchList& DL() { return *screen().DL; }
  TouchList& PB() { return *screen().PB; }
  TouchList& CL() { return *screen().CL; }

  TouchWheel* wheel = nullptr;
  std::vector<std::string> calls;
  size_t execSeen = 0;
};

}  // namespace dw::test
