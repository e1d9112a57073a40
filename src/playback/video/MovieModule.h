#pragma once
// The built-in movie player as the video form, the player commands and the
// labels see it: one media file at a time. Results land in Error (0 for
// success, else mpv's error code made positive); open, play and size
// failures also write their line to the debug log.
//
// The rules every player keeps live here once (status words, the time
// format, a stop that is not a pause, ranges of a move, what a closed movie
// answers); a back end only opens, pauses, seeks and reports its device:
// MpvMovie on libmpv in the program, the scriptable FakeMovie in tests.
#include <string>

namespace dw {

// One look at the device: what it holds now.
struct MovieDeviceState {
  bool loaded = false;
  // Seconds; below 0 when the device cannot say (nothing loaded, a stream).
  double duration = -1;
  double position = -1;
  bool paused = true;
  // The end was reached and the device holds the last frame.
  bool ended = false;
  double speed = 1;
  // Frames a second of the file's picture; 0 when it has none.
  double fps = 0;
  // The picture as shown (aspect applied); 0 × 0 when there is none.
  long pictureWidth = 0;
  long pictureHeight = 0;
};

class MovieModule {
 public:
  MovieModule() = default;
  virtual ~MovieModule() = default;
  MovieModule(const MovieModule&) = delete;
  MovieModule& operator=(const MovieModule&) = delete;

  long Error = 0;
  // The media file; after openMovieWindow it stands between double quotes
  // (callers test for the leading quote to see that a movie was opened).
  std::string Filename;
  // The picture's size, set by GetSize.
  long Width = 0;
  long Height = 0;

  // Closes what was open, then opens Filename, stopped at its start, in the
  // form hwnd names (a FormHandle's number). Returns once the file is
  // loaded or has failed, so Error is right. "child" is the only style the
  // program uses.
  void openMovieWindow(long long hwnd, const std::string& WindowStyle);
  void playMovie();
  // Halts at the position; the status reads "Stopped" until played again.
  void stopMovie();
  void pauseMovie();
  void resumeMovie();
  // Places the picture at (Left, Top) in the form, Width × Height pixels.
  // A side that is not positive or over kMaxMovieSide is refused: Error
  // set, the old picture kept.
  void sizeLocateMovie(long Left, long Top, long Width, long Height);
  // Ends the device; every member then answers as for a movie never opened.
  void closeMovie();

  // "Playing", "Paused" or "Stopped" (also at the end, before the first
  // play and with nothing open).
  std::string getStatus();
  bool isMoviePlaying();
  bool IsMovieStoped();
  // Whether playMovie (or a move that plays) ran since the last open: an
  // open movie reads "Stopped" both before its first play and at its end.
  bool Played() const { return played_; }

  // Milliseconds, rounded; at the end the position is the length. The
  // seconds forms drop the remainder. 0 with nothing open.
  long getLengthInMS();
  long getLengthInSec();
  long getPositionInMS();
  long getPositionInSec();
  // The position in frames of the picture; switches the time format to
  // frames until the next position or length in milliseconds.
  long getPositionInFrames();
  // 1000 at normal speed.
  long getRate();
  // "milliseconds" or "frames"; "" with nothing open.
  std::string getTimeFormat();
  // "mm:ss", or "hh:mm:ss" from one hour on; "" with nothing open.
  std::string getFormatPosition();
  std::string getFormatLength();

  // Second becomes milliseconds in the caller's variable. A playing movie
  // plays on from there; a paused or stopped one moves and stays. A target
  // outside the movie moves nothing, and Error is left as it was.
  void setPositionTo(long& Second);
  // Move by an amount and play from there, also when paused. A target below
  // 0 or past the length moves nothing and sets Error.
  void rewindByMS(long numMS);
  void rewindBySeconds(long numSec);
  void forwardByMS(long numMS);
  void forwardBySeconds(long numSec);

  // The picture off (sound plays on) and on again.
  void setVideoOff();
  void setVideoOn();
  // Width and Height from the picture as shown. Throws std::runtime_error
  // when there is no picture (a sound file, video off, nothing open):
  // callers skip the statement.
  void GetSize();

  // mpv's text for Error.
  std::string checkError();
  // "true" while a file is loaded, else "false".
  std::string checkDeviceReady();

  static constexpr long kMaxMovieSide = 8192;

 protected:
  // What a back end does. Actions answer 0 or mpv's (negative) error code.
  // path is Filename as the caller gave it, without the quotes.
  virtual int OpenDevice(long long hwnd, const std::string& path) = 0;
  virtual int CloseDevice() = 0;
  virtual int PlaceDevice(long left, long top, long width, long height) = 0;
  virtual int PauseDevice(bool paused) = 0;
  // Moves to seconds, playing or not as before.
  virtual int SeekDevice(double seconds) = 0;
  virtual int ShowDeviceVideo(bool on) = 0;
  virtual MovieDeviceState DeviceState() const = 0;

 private:
  enum class MovieMode { Stopped, Playing, Paused };
  MovieMode ModeOf(const MovieDeviceState& state) const;
  // The device's state, with Error set as a status query sets it.
  MovieDeviceState QueryState();
  // A pause, play or video switch on an open device, its result in Error.
  bool Act(int (MovieModule::*action)(bool), bool value);
  // Moves by deltaMs (already known to fit a long) and plays.
  void MoveBy(long deltaMs, bool fits);

  bool played_ = false;
  // Halted by a stop (or never played): paused in the device, "Stopped" here.
  bool stopped_ = true;
  bool framesFormat_ = false;
};

}  // namespace dw
