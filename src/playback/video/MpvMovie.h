#pragma once
// The built-in movie player on libmpv: its picture drawn in the MovieView
// control of the form it is opened into, a handle of its own per open file.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/FormHandle.h"
#include "playback/video/MovieModule.h"

namespace dw {

namespace platform {
class Desktop;
class EventLoop;
struct MpvLibrary;
}  // namespace platform

class MovieView;
class MpvMovieHandle;

class MpvMovie : public MovieModule {
 public:
  // library answers the opened libmpv; tests may hand in a stand-in.
  using LibrarySource = const platform::MpvLibrary* (*)();
  MpvMovie(platform::EventLoop& loop, platform::Desktop& desktop, LibrarySource library = nullptr);
  ~MpvMovie() override;

  // The movie's handle while one is open, else null.
  MpvMovieHandle* Player() const { return movie_.get(); }
  // The picture control of the form last opened into, else null.
  MovieView* View() const;

  // A film loads and shows its first frame in a tenth of a second on an
  // idle machine; one whose every core is busy (a build beside the
  // program) has taken over 2 s, and a bound that short failed the open of
  // a good film there. A file that cannot be played fails at once; only a
  // load that hangs (a stalled network folder) waits this long, the loop
  // pumping meanwhile.
  static constexpr std::chrono::milliseconds kLoadWait{10000};

 protected:
  // Closes what was open, then loads the file paused into a MovieView in
  // the form hwnd names, filling that form, and waits for the load (the
  // loop pumping). An open asked for from inside that wait is refused; a
  // close is put off until the wait ends.
  int OpenDevice(long long hwnd, const std::string& path) override;
  // Stops, unloads, ends the handle, and leaves the picture black.
  int CloseDevice() override;
  // A size past the drawing-memory budget is refused, the old picture kept.
  int PlaceDevice(long left, long top, long width, long height) override;
  int PauseDevice(bool paused) override;
  int SeekDevice(double seconds) override;
  int ShowDeviceVideo(bool on) override;
  MovieDeviceState DeviceState() const override;

 private:
  void DropMovie();

  platform::EventLoop& loop_;
  platform::Desktop& desktop_;
  LibrarySource library_;
  platform::FormHandle form_;
  std::unique_ptr<MpvMovieHandle> movie_;
  bool opening_ = false;
  bool closeAfterOpen_ = false;
  bool warned_ = false;
};

}  // namespace dw
