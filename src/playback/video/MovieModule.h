#pragma once
// The built-in movie player: one media file at a time, its picture drawn in
// the MovieView control of the video form. Results land in Error (0 for
// success, else mpv's error code made positive); open, play and size
// failures also write their line to the debug log.
//
// Here: opening, playing, placing and closing. Position, length, status and
// seeking come with the rest of the video screen.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/FormHandle.h"

namespace dw {

namespace platform {
class Desktop;
class EventLoop;
struct MpvLibrary;
}  // namespace platform

class MovieView;
class MpvMovie;

class MovieModule {
 public:
  // library answers the opened libmpv; tests may hand in a stand-in.
  using LibrarySource = const platform::MpvLibrary* (*)();
  MovieModule(platform::EventLoop& loop, platform::Desktop& desktop, LibrarySource library = nullptr);
  ~MovieModule();
  MovieModule(const MovieModule&) = delete;
  MovieModule& operator=(const MovieModule&) = delete;

  long Error = 0;
  // The media file; after openMovieWindow it stands between double quotes
  // (callers test for the leading quote to see that a movie was opened).
  std::string Filename;
  long Width = 0;
  long Height = 0;

  // Closes what was open, then loads Filename paused into a MovieView in
  // the form hwnd names (a FormHandle's number), filling that form. Returns
  // once the file is loaded or has failed, so Error is right. "child" is
  // the only style the program uses; the picture is always a child of the
  // form.
  void openMovieWindow(long long hwnd, const std::string& WindowStyle);
  void playMovie();
  // Places the picture at (Left, Top) in the form, Width × Height pixels.
  // A size that is not positive, over 8192 or past the drawing-memory
  // budget is refused: Error set, the old picture kept.
  void sizeLocateMovie(long Left, long Top, long Width, long Height);
  // Stops, unloads, ends the handle, and leaves the picture black.
  void closeMovie();

  // The movie's handle while one is open, else null.
  MpvMovie* Player() const { return movie_.get(); }
  // The picture control of the form last opened into, else null.
  MovieView* View() const;

  static constexpr int kMaxMovieSide = 8192;
  static constexpr std::chrono::milliseconds kLoadWait{2000};

 private:
  void OpenError(int code);
  void DropMovie();

  platform::EventLoop& loop_;
  platform::Desktop& desktop_;
  LibrarySource library_;
  platform::FormHandle form_;
  std::unique_ptr<MpvMovie> movie_;
  bool opening_ = false;
  bool closeAfterOpen_ = false;
  bool warned_ = false;
};

}  // namespace dw
