#pragma once
// The video form frmMP: a black borderless window over the main menu's area,
// behind the video screen "video_player.skin", that holds the picture of the
// built-in movie player (or, with the outside player, lies under that
// program's window). It exists while the video screen is in use: Show loads
// it, Unload writes the resume file and turns the video list so that it
// begins with the movie that was playing. While loaded, a 100 ms timer hides
// the video screen after an idle time, brings it back when the pointer
// moves, and keeps Position, TotalTime and Status current for the labels.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/FormHandle.h"
#include "platform/pixels/Rect.h"
#include "playback/video/MovieModule.h"
#include "shell/ScreenHandle.h"

namespace dw {

namespace platform {
class Form;
class TimerControl;
}  // namespace platform

// What the form asks of the outside video player. Each member starts empty
// and then answers "no player": no window, no title, nothing to close.
struct OutsideVideoPlayer {
  // The title while the player has nothing open.
  static constexpr const char* kIdleTitle = "mpv";
  // Reads what the player has sent (every timer tick).
  std::function<void()> Tick;
  // The outside player's main window, or 0 when it does not run.
  std::function<int64_t()> FindWindow;
  // Its title: "DVD - ...", the file's path and " - ...", or kIdleTitle.
  std::function<std::string(int64_t window)> Title;
  // Lays the window over VideoRect, strips its frame the first time
  // (Attached) and answers the time text "position / length".
  std::function<std::string(int64_t window)> Follow;
  // The length of what plays, in seconds, once the player answers; none
  // while it is not ready.
  std::function<std::optional<double>()> ReadyLength;
  // Plays on from this second.
  std::function<void(int64_t seconds)> SeekTo;
  // Opens the DVD.
  std::function<void()> LoadDvd;
  // Asks the window to close.
  std::function<void(int64_t window)> Close;
  // Sets the player's own picture zoom for mode `mode` of the cycle of
  // `screentype` (the zoomed modes, and "Full" to undo them).
  std::function<void(int64_t window, int16_t mode, int16_t screentype)> ZoomKeys;
  // Closes a running player and starts it anew on the video list file.
  std::function<void(const std::string& listPath)> PlayList;
};

// Collects the characters typed into a form that previews keys: each double
// quote starts a new collection; a collection longer than two characters
// that begins and ends with a double quote is a command. A collection that
// never closes stops at kMaxTypedCommand characters: it is dropped with one
// warning line and collection starts again at the next double quote.
class TypedCommandCapture {
 public:
  // Adds one typed character (codes from 256 on are not collected); answers
  // the quoted command it completed, or "" when none.
  std::string Add(int KeyAscii);
  const std::string& Text() const { return TypedCommand; }

  static constexpr size_t kMaxTypedCommand = 1024;

 private:
  std::string TypedCommand;
  // The last collection ran over: nothing is kept until the next quote.
  bool overflowed_ = false;
};

class VideoForm {
 public:
  VideoForm();
  ~VideoForm();
  VideoForm(const VideoForm&) = delete;
  VideoForm& operator=(const VideoForm&) = delete;

  // Aspect-ratio mode; -1 before the first zoom.
  int16_t ARMode = -1;
  // The built-in player; none in outside-player mode and after unloading.
  std::unique_ptr<MovieModule> Movie;
  // Playing position and length as the player shows them ("hh:mm:ss" or
  // "mm:ss") and "PLAY", "PAUSE" or "STOP".
  std::string Position;
  std::string TotalTime;
  std::string Status;
  // Idle seconds; 0 after input, videohidetime + 1 while the controls are hidden.
  int16_t SC = 0;
  // The player is ready: the outside player's window found and stripped,
  // or the built-in player made.
  bool Attached = false;
  // Line of videos.m3u playing in built-in mode (from 1); -1 with the outside player.
  int16_t MovieNumber = 0;
  // The outside player's main window; 0 when none runs.
  int64_t MPH = 0;
  // The video mode the screen change remembers while video plays ("True"
  // built-in, "False" the outside player).
  std::string Tag;
  // Where the picture (or the outside player's client area) goes, display pixels.
  platform::Rect VideoRect{};

  // The outside player's share; empty until that player is built.
  OutsideVideoPlayer Outside;
  // Makes the built-in player; the program's default plays through libmpv
  // in this form. Tests hand in a scripted one.
  std::function<std::unique_ptr<MovieModule>()> MakeMovie;

  // Refreshes Position, TotalTime and Status and the picture's place; in
  // built-in mode also notices the end of a movie and steps to the next.
  void SetHandles();
  // Steps to the next aspect-ratio mode and fits the video rectangle to it
  // within the area (the video screen's video window when that screen is
  // shown or ForceArea, else the whole form), showing the mode's caption;
  // with nozoom in built-in mode it fits the movie's own shape instead and
  // shows no caption. A caller that only re-applies the mode first takes 1
  // from ARMode and asks for no caption: the caption says that the mode
  // changed.
  void ChangeZoom(bool ForceArea, bool showCaption = true);
  // What "showcontrols" and "hidecontrols" do for the video screen: shown,
  // the idle count starts again and the player is read, Status kept;
  // hidden, the mode is applied again to the whole form and the idle count
  // set past the hiding time.
  void ControlsShown();
  void ControlsHidden();
  // The area the picture may use, as the last ChangeZoom found it.
  const platform::Rect& Area() const { return area_; }
  // Continues the movie at the position text t ("hh:mm:ss", "mm:ss"); any
  // other text plays from the number it begins with, "OVER" from the start.
  void ResumeMPC(const std::string& t);
  // Plays the built-in player's movie. When none opened (an empty list, or
  // none of its movies plays) the play fails and its "MCI Play Error: "
  // line follows the list's own warning; the status stays STOP.
  void PlayMovie();
  // Moves to PerCent of the movie's length (kept within 0 to 100).
  void SeekMPC(int32_t PerCent);
  // Opens line MovieNumber of videos.m3u in the built-in player (not yet
  // playing): past the end wraps to 1, 0 means the last line.
  void LoadMovie();

  // Loads the form when it is not loaded, then shows it.
  void Show();
  void Hide();
  // Writes the resume file, turns the video list, closes the player and
  // drops the window. Nothing happens when the form is not loaded.
  void Unload();
  bool Loaded() const;
  bool Visible() const;
  // The window while loaded, else nullptr.
  platform::Form* Window() const;

  // The form's events.
  void TimerUpdate_Timer();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Form_MouseDown();

 private:
  void Form_Load();
  void Form_QueryUnload();
  void BindEvents(platform::Form& form);
  bool BuiltIn() const;
  void ReadOutsideTime(std::string text);
  void ResumeOutside(const std::string& t);
  // The built-in part of SetHandles.
  void FollowMovie();
  void PlaceMovie();
  // One step of the end-of-movie rule: true when "down" should run now.
  bool MovieEnded();
  // The mode applied again (the controls shown or hidden), without its caption.
  void ReapplyZoom();
  void BringControlsBack();
  // The "Controls" caption over a DVD in the outside player.
  void OfferControls();
  void IdleStep(int x, int y);
  // The area for ChangeZoom; the video screen's video window when it may
  // be used and reads as x, y, width, height.
  platform::Rect ZoomArea(bool ForceArea);
  // Shows the caption of a zoom step over the area.
  void ShowZoomCaption(const std::string& caption);
  void HideControls();
  // Turns videos.m3u so that the line naming the movie comes first; false,
  // with why, when the new list could not be written.
  bool RotateVideoList(const std::string& name, std::string& why) const;

  platform::FormHandle handle_;
  platform::TimerControl* timer_ = nullptr;
  // Left, top, width and height the picture may use.
  platform::Rect area_{};
  // The video window text last warned about, and the screen it came with:
  // a bad one costs one line per skin load.
  ScreenHandle warnedScreen_;
  std::string warnedAppWindow_;
  std::string PendingResume;
 public:
  // A position waiting for the outside player to answer; "" when none.
  const std::string& PendingPosition() const { return PendingResume; }

 private:
  // The last once-a-second step, on the steady clock (ms); < 0 for none yet.
  int64_t lastTickMs_ = -1;
  int LastCursorX = -1;
  int LastCursorY = -1;
  TypedCommandCapture typed_;
  // "down" ran for the movie open now (it runs once per movie).
  bool endHandled_ = false;
  // The movie open now opened with a length.
  bool movieOpened_ = false;
  // Movies that failed to open one after another; a whole round of the
  // list failing stops the stepping.
  int failedOpens_ = 0;
  bool listWarned_ = false;
};

}  // namespace dw
