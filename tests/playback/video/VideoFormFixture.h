#pragma once
// The video form over a main menu of 800 x 480 and a video screen whose
// video window is 320 x 240 at (100, 60), on a headless desktop and a fake
// clock; the form's player is scripted (FakeMovie) with the clips listed in
// `clips`.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/CommandFixture.h"
#include "playback/video/VideoForm.h"
#include "support/FakeMovie.h"

namespace dw::test {

class VideoFormFixture : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    menu->PosX = 0;
    menu->PosY = 0;
    menu->W = 800;
    menu->H = 480;
    menu->Window().SetBounds(0, 0, 800, 480);
    video = AddScreen("video_player.skin");
    video->Effect = -1;
    video->AppWindow = "video,100,60,320,240";
    video->W = 800;
    video->H = 480;
    video->Window().SetBounds(0, 0, 800, 480);
    video->Window().Show(false);
    app().screen.CurScreen = "video_player.skin";
    app().touchlist.VideoIsActive = true;
    app().shell.builtinvideo = true;
    app().shell.videoautohide = true;
    app().shell.videohidetime = 4;
    form().MakeMovie = [this] {
      auto made = std::make_unique<FakeMovie>(platform.Clock());
      for (const auto& [path, seconds] : clips) {
        FakeMovie::Clip clip;
        clip.seconds = seconds;
        made->SetClip(path, clip);
      }
      movie = made.get();
      return made;
    };
  }

  VideoForm& form() { return app().screen.frmMP; }
  // Shows the form as entering the video screen does, and opens the first movie.
  void Enter(const std::string& list) {
    dir.Write("videos.m3u", list);
    form().Show();
    ASSERT_NE(movie, nullptr);
    form().LoadMovie();
  }
  std::vector<std::string> Opens() const {
    std::vector<std::string> out;
    for (const std::string& call : movie->Calls())
      if (call.starts_with("open ")) out.push_back(call.substr(call.rfind(' ') + 1));
    return out;
  }
  void Run(std::chrono::milliseconds d) { platform.Loop().RunFor(d); }
  int PointerCount() { return platform.Runtime().GetCursor().ShowCount(); }
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) out.push_back(app().command.CommandQueue.Item(i));
    return out;
  }

  ScreenHandle video;
  FakeMovie* movie = nullptr;
  std::vector<std::pair<std::string, double>> clips = {{"a.avi", 30}, {"b.avi", 40}, {"c.avi", 50}};
};

}  // namespace dw::test
