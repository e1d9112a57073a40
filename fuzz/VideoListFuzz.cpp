// The video form's files, in one input cut at each line that holds only
// "%%": the video list (videos.m3u), the resume file (video.ini), a resume
// position as the screen change hands it over, and the names of the files
// in the video folder, one a line. The form is loaded on them with a
// scripted player (every file opens), resumes and seeks, builds a new list
// from the folder, adds it again, steps past the list's end and unloads,
// turning the list: turning may reorder the lines but never adds or drops
// one.
//
// The zoom caption that loading shows is made once for the run: it is the
// same window every input, and making and freeing it with every input cost
// about a seventh of the run. Each input shows it again with its own caption.
#include <cstdlib>
#include <string>

#include "FuzzApp.h"
#include "platform/forms/Form.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoForm.h"
#include "playback/video/VideoList.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Text.h"
#include "support/FakeMovie.h"

namespace {

// At most this many files are made from the names part.
constexpr size_t kMaxFuzzVideoFiles = 64;

// A name that makes one file in the folder: no separator, not "." or "..",
// no NUL byte.
bool UsableFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.size() < 200;
}

void MakeVideoFolder(dw::fuzz::FuzzApp& fuzz, std::string_view names) {
  size_t made = 0;
  for (const std::string& name : dw::text::SplitLines(names)) {
    if (made >= kMaxFuzzVideoFiles) break;
    if (!UsableFileName(name)) continue;
    fuzz.Write("v/" + name, "x");
    ++made;
  }
  dw::app().shell.videopath = fuzz.dir / "v/";
}

size_t ListLineCount(dw::fuzz::FuzzApp& fuzz) {
  const auto bytes = dw::text::ReadBytes(fuzz.dir / "videos.m3u");
  return bytes ? dw::text::SplitLines(*bytes).size() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kTouchListPart | dw::fuzz::kScreenPart};
  fuzz.Begin([] {
    dw::OnScreenCaption& caption = dw::app().player.frmOSD;
    caption.Show("", 0, 0);
    fuzz.Keep("zoom caption's window", *caption.Window());
  });
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 4);
  dw::app().shell.builtinvideo = true;
  dw::app().touchlist.VideoIsActive = true;
  dw::app().screen.CurScreen = "video_player.skin";
  fuzz.Write("videos.m3u", parts[0]);
  fuzz.Write("video.ini", parts[1]);
  MakeVideoFolder(fuzz, parts[3]);

  dw::VideoForm& form = dw::app().screen.frmMP;
  form.MakeMovie = [] {
    auto movie = std::make_unique<dw::test::FakeMovie>(fuzz.Clock());
    movie->SetClipForAnyOtherPath(dw::test::FakeMovie::Clip{});
    return movie;
  };
  form.Show();
  form.LoadMovie();
  form.ResumeMPC(dw::ReadFileLine(dw::CachePath("video.ini"), 1));
  const std::string position(parts[2]);
  form.ResumeMPC(position);
  form.SeekMPC(dw::TimeToSeconds(position));

  dw::PlayVideos(dw::ScreenHandle{}, false);
  dw::PlayVideos(dw::ScreenHandle{}, true);
  form.MovieNumber = INT16_MAX;
  form.LoadMovie();

  const size_t lines = ListLineCount(fuzz);
  form.Unload();
  if (ListLineCount(fuzz) != lines) std::abort();
  fuzz.End();
  return 0;
}
