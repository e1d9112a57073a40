#pragma once
// The list words run through the dispatcher on a shown screen whose four
// lists hold rows: the screen's list handlers, another program's windows
// (a fake X server) and the services of playback, radio and the browser
// are watched. `services` records those services' calls in order.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/Flash.h"
#include "screen/ListEventFixture.h"
#include "support/FakeMovie.h"
#include "support/MoviePlayers.h"
#include "support/WindowScene.h"

namespace dw::test {

class ListWordsTest : public WindowScene<ListEventTest> {
 protected:
  void SetUp() override {
    WindowScene<ListEventTest>::SetUp();
    CommandHooks& hooks = app().command.Hooks;
    hooks.NextMusicFolder = [this](bool down, ScreenHandle screen) {
      services.push_back(std::string(down ? "NextMusicFolder True " : "NextMusicFolder False ") +
                         (screen.Get() ? screen->Tag : "?"));
    };
    hooks.SearchFiles = [this](const std::string& text) { services.push_back("SearchFiles " + text); };
    hooks.FillPresetList = [this](bool last, bool keep) {
      services.push_back(std::string("FillPresetList ") + (last ? "True" : "False") + (keep ? " True" : " False"));
    };
    hooks.CloseBrowser = [this] { services.push_back("CloseBrowser"); };
    hooks.LaunchBrowser = [this](const std::string& address) { services.push_back("LaunchBrowser " + address); };
    // The video form is the real one, its player scripted: every file opens.
    app().screen.frmMP.MakeMovie = [this] {
      auto made = std::make_unique<FakeMovie>(platform.Clock());
      made->SetClipForAnyOtherPath(FakeMovie::Clip{});
      movie = made.get();
      return made;
    };
    for (bool* shown : {&s().ShowPL, &s().ShowDL, &s().ShowPB, &s().ShowCL}) *shown = true;
  }

  // Rows given as type & value (& LF & display text); what the list queued
  // so far is passed over by Reported.
  void Rows(TouchList& list, const std::vector<std::string>& rows, int32_t selected) {
    Fill(list, rows);
    list.SetValue(selected);
    Reported(list);
  }
  // The events the list queued since the last look (the lists here are
  // never shown, so nothing delivers them).
  std::vector<std::string> Reported(const TouchList& list) {
    size_t& seen = seen_[&list];
    seen = std::min(seen, list.QueuedEvents().size());
    std::vector<std::string> out(list.QueuedEvents().begin() + static_cast<std::ptrdiff_t>(seen),
                                 list.QueuedEvents().end());
    seen = list.QueuedEvents().size();
    return out;
  }
  static std::vector<std::string> Values(const TouchList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= list.Max(); ++i) out.push_back(list.GetItem(i));
    return out;
  }

  // The screen's first Flash movie (element 0 is never one).
  Flash& Movie() {
    while (s().SF.size() < 2) s().NewMovie();
    return *s().SF[1];
  }

  // Runs a command on the screen; the services' record starts afresh.
  void Word(const std::string& command, ScreenHandle screen = {}) {
    services.clear();
    Run("\"" + command + "\"", screen);
  }

  std::vector<std::string> services;

  // The built-in player up with a list of six movies, m1.avi to m6.avi.
  void StartBuiltInVideo() {
    app().shell.builtinvideo = true;
    // The cache folder is the dispatcher fixture's folder.
    CommandTest::dir.Write("videos.m3u", "m1.avi\r\nm2.avi\r\nm3.avi\r\nm4.avi\r\nm5.avi\r\nm6.avi\r\n");
    app().screen.frmMP.Show();
    ASSERT_NE(movie, nullptr);
    movie->ClearCalls();
  }
  // What the player was told since the last look: "close", "open <file>"
  // and "play" (placing the picture left out).
  std::vector<std::string> MovieSteps() {
    std::vector<std::string> steps;
    if (!movie) return steps;
    for (const std::string& call : movie->Calls()) {
      if (call.starts_with("open ")) steps.push_back("open " + call.substr(call.rfind(' ') + 1));
      else if (call == "close" || call == "play") steps.push_back(call);
    }
    movie->ClearCalls();
    return steps;
  }
  FakeMovie* movie = nullptr;

 private:
  std::map<const TouchList*, size_t> seen_;
};

}  // namespace dw::test
