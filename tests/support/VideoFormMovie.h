#pragma once
// A scripted movie put straight into the video form, for tests of the words
// and labels that use the form's player without the form being shown.
#include <memory>
#include <string>

#include "platform/loop/Clock.h"
#include "shell/App.h"
#include "support/FakeMovie.h"

namespace dw::test {

// The window number the movie is opened into (any loaded form's will do).
constexpr long long kVideoFormMovieWindow = 1;

// The form's player, open (stopped at 0) on `file`, a clip of `seconds`;
// its record of calls starts empty.
inline FakeMovie& OpenVideoFormMovie(const platform::Clock& clock, double seconds,
                                     const std::string& file = "v.avi") {
  auto made = std::make_unique<FakeMovie>(clock);
  FakeMovie::Clip clip;
  clip.seconds = seconds;
  made->SetClip(file, clip);
  made->Filename = file;
  made->openMovieWindow(kVideoFormMovieWindow, "child");
  made->ClearCalls();
  FakeMovie& movie = *made;
  app().screen.frmMP.Movie = std::move(made);
  return movie;
}

}  // namespace dw::test
