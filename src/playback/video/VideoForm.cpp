#include "playback/video/VideoForm.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "command/Exec.h"
#include "command/words/ScreenChangeSteps.h"
#include "draw/SnapshotOverlay.h"
#include "platform/Runtime.h"
#include "platform/forms/Form.h"
#include "platform/forms/TimerControl.h"
#include "platform/system/AtomicFile.h"
#include "playback/video/MpvMovie.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoList.h"
#include "playback/video/VideoWindows.h"
#include "playback/video/ZoomModes.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kVideoFormStep = "frmMP";
constexpr std::string_view kVideoPlayerScreen = "video_player.skin";
constexpr int kVideoTimerMs = 100;
constexpr double kControlsHideSeconds = 0.2;
constexpr int kQuoteKey = 34;
// A show or hide of the pointer takes at most this many count steps.
constexpr int kPointerCountSteps = 1000;

SkinForm* VideoScreen() {
  const int slot = FindScreen(kVideoPlayerScreen);
  if (slot < 0 || static_cast<size_t>(slot) >= app().screen.Screens.size()) return nullptr;
  return app().screen.Screens[static_cast<size_t>(slot)].Get();
}

SkinForm* VideoFormMainMenu() { return app().screen.Screens.empty() ? nullptr : app().screen.Screens.front().Get(); }

bool OnVideoPlayerScreen() { return app().screen.CurScreen == kVideoPlayerScreen; }

bool VideoScreenShown(const SkinForm* screen) { return screen && screen->Window().Visible(); }

// Hides the video screen with its own effect, as the screen commands hide
// theirs; at once where no snapshot window stands.
void HideVideoScreen(SkinForm& screen) {
  if (auto* overlay = dynamic_cast<SnapshotOverlay*>(app().draw.GestureWindow.get())) {
    overlay->HideEx(screen.Window(), screen.Effect, kControlsHideSeconds);
    return;
  }
  screen.Window().Hide();
}

// Raises (show) or lowers the pointer's show count until it is 0 or more
// (show) or below 0, letting pending events run between the steps. A count
// already there is left alone, so hiding every idle second does not drive
// it ever lower.
void SetVideoPointerShown(bool show) {
  for (int step = 0; step < kPointerCountSteps; ++step) {
    platform::Runtime* runtime = app().runtime;
    if (!runtime) return;
    const int count = runtime->GetCursor().ShowCount();
    if (show ? count >= 0 : count < 0) return;
    runtime->GetCursor().ShowCursor(show);
    runtime->Loop().DoEvents();
  }
}

void ParkVideoPointer() {
  if (platform::Runtime* runtime = app().runtime) runtime->SetCursorPos(0, 0);
  SetVideoPointerShown(false);
}

// The title of the outside player cut before its last " - " (the player's
// own name follows it, and a file's name may hold one too), blanks trimmed.
std::string OutsideTitleHead(const std::string& title) {
  const size_t cut = title.rfind(" - ");
  return std::string(text::TrimSpaces(cut == std::string::npos ? std::string_view(title) : std::string_view(title).substr(0, cut)));
}

// video.ini (or dvd.ini) as it is on disk in any letter case, else where a
// new one goes.
std::string ResumeFilePath(std::string_view name) {
  const std::string path = CachePath(name);
  if (std::optional<std::string> found = paths::Resolve(path)) return *found;
  return path;
}

}  // namespace

// ---- Typed commands ----

std::string TypedCommandCapture::Add(int KeyAscii) {
  if (KeyAscii <= 0 || KeyAscii >= 256) return {};
  std::string command;
  if (overflowed_ && KeyAscii != kQuoteKey) return {};
  if (TypedCommand.size() + 2 > kMaxTypedCommand) {
    // The text is typed input and stays out of the log.
    WriteDebugLog("WARNING! Typed command dropped: no closing quote within " + std::to_string(kMaxTypedCommand) +
                  " characters");
    TypedCommand.clear();
    overflowed_ = true;
    if (KeyAscii != kQuoteKey) return {};
  }
  text::AppendUtf8(TypedCommand, static_cast<char32_t>(KeyAscii));
  if (text::CharCount(TypedCommand) > 2 && TypedCommand.front() == '"' && TypedCommand.back() == '"')
    command = TypedCommand;
  if (KeyAscii == kQuoteKey) {
    TypedCommand = "\"";
    overflowed_ = false;
  }
  return command;
}

// ---- Lifetime ----

VideoForm::VideoForm() = default;

// The window belongs to the desktop, which frees it; only the player goes here.
VideoForm::~VideoForm() = default;

bool VideoForm::BuiltIn() const { return app().shell.builtinvideo; }

platform::Form* VideoForm::Window() const { return VideoWindowOf(handle_); }

bool VideoForm::Loaded() const { return Window() != nullptr; }

bool VideoForm::Visible() const { return VideoWindowVisible(handle_); }

void VideoForm::Show() {
  if (!app().runtime) return;
  if (!Loaded()) Form_Load();
  if (platform::Form* form = Window()) form->Show();
}

void VideoForm::Hide() {
  if (platform::Form* form = Window()) form->Hide();
}

void VideoForm::Unload() {
  platform::Form* form = Window();
  if (!form) return;
  Form_QueryUnload();
  if (app().runtime) app().runtime->GetDesktop().Unload(handle_);
  handle_ = {};
  timer_ = nullptr;
}

void VideoForm::BindEvents(platform::Form& form) {
  // The handlers find the form through the App, which a restart replaces.
  form.OnKeyDown = [](int& key, int shift) { app().screen.frmMP.Form_KeyDown(key, shift); };
  form.OnKeyPress = [](int& ascii) { app().screen.frmMP.Form_KeyPress(ascii); };
  form.OnMouseDown = [](int, int, float, float) { app().screen.frmMP.Form_MouseDown(); };
  timer_ = &form.Add<platform::TimerControl>("TimerUpdate");
  timer_->SetInterval(kVideoTimerMs);
  timer_->SetOnTimer([] { app().screen.frmMP.TimerUpdate_Timer(); });
  timer_->SetEnabled(true);
}

void VideoForm::Form_Load() {
  platform::Desktop& desktop = app().runtime->GetDesktop();
  platform::Form& form = desktop.CreateForm("frmMP");
  handle_ = form.Handle();
  form.SetBackColour(0);
  const SkinForm* menu = VideoFormMainMenu();
  if (menu) {
    const platform::Rect place = menu->Window().Bounds();
    form.SetBounds(place.x, place.y, place.w, place.h);
  } else {
    form.SetBounds(0, 0, desktop.Width(), desktop.Height());
  }
  // Sizing the new window gave it its whole picture in the back colour.
  BindEvents(form);
  lastTickMs_ = -1;
  endHandled_ = false;
  failedOpens_ = 0;

  // Line 2 of video.ini is the mode before the last zoom; a line that is
  // not a number keeps the mode as it was.
  const std::string resume = CachePath("video.ini");
  const std::optional<std::string> found = paths::Resolve(resume);
  if (!found) {
    ARMode = -1;
  } else if (std::optional<double> mode = num::StrictNumber(text::TrimSpaces(ReadFileLine(*found, 2)))) {
    if (std::optional<int16_t> whole = num::ToInt16(*mode)) ARMode = *whole;
  }
  Step(kVideoFormStep, [&] { ChangeZoom(true); });

  if (!BuiltIn()) {
    Attached = false;
    MovieNumber = -1;
    return;
  }
  if (SkinForm* screen = VideoScreen()) screen->Window().SetTopMost(true);
  form.ZOrder(true);
  Attached = true;
  Step(kVideoFormStep, [&] {
    if (MakeMovie) {
      Movie = MakeMovie();
    } else {
      Movie = std::make_unique<MpvMovie>(app().runtime->Loop(), app().runtime->GetDesktop());
    }
  });
  MovieNumber = 1;
}

// ---- What the player shows ----

void VideoForm::SetHandles() {
  if (!OnVideoPlayerScreen()) {
    if (SkinForm* screen = VideoScreen(); VideoScreenShown(screen)) HideVideoScreen(*screen);
    return;
  }
  MPH = Outside.FindWindow ? Outside.FindWindow() : 0;
  if (BuiltIn()) {
    FollowMovie();
    return;
  }
  if (MPH == 0) {
    Status = "STOP";
    Position = "00:00:00";
    TotalTime = "00:00:00";
    return;
  }
  ReadOutsideTime(Outside.Follow ? Outside.Follow(MPH) : std::string());
}

// The outside player's "position / length": a text without "/" is a player
// not ready yet, at 0 of 0. A position of 0 is a stop; "PAUSE", which the
// pause word sets, stays while the position stands.
void VideoForm::ReadOutsideTime(std::string text) {
  if (text.find('/') == std::string::npos) text = "00:00:00 / 00:00:00";
  const size_t slash = text.find('/');
  std::string head = text.substr(0, slash);
  if (!head.empty() && head.back() == ' ') head.pop_back();
  if (head == "00:00:00" || head == "00:00") {
    Status = "STOP";
  } else if (Status != "PAUSE") {
    Status = "PLAY";
  }
  TotalTime = slash + 2 <= text.size() ? text.substr(slash + 2) : std::string();
  Position = head;
}

void VideoForm::FollowMovie() {
  // No movie opened (an empty list, or none in it plays): the player stands.
  if (!Movie || !Movie->Filename.starts_with('"')) {
    Status = "STOP";
    return;
  }
  PlaceMovie();
  Position = Movie->getFormatPosition();
  TotalTime = Movie->getFormatLength();
  if (TotalTime.size() == 8 && Position.size() == 5) Position = "00:" + Position;
  std::string head = text::ToUpper(Movie->getStatus().substr(0, 5));
  if (head != "PAUSE") head = head.substr(0, 4);
  Status = head;
  if (!MovieEnded()) return;
  const SkinForm* screen = VideoScreen();
  Exec("\"down\"", screen ? screen->Handle() : ScreenHandle{});
}

// A movie ends once: it opened, has a length, was played, and stands at its
// end stopped. A clip under a second reads "00:00" = "00:00" stopped right
// after opening, so only a movie that played counts.
bool VideoForm::MovieEnded() {
  if (endHandled_ || Position != TotalTime || Status != "STOP") return false;
  if (!Movie || !movieOpened_ || !Movie->Played()) return false;
  endHandled_ = true;
  return true;
}

void VideoForm::LoadMovie() {
  if (!Movie) return;
  endHandled_ = false;
  movieOpened_ = false;
  const std::optional<std::vector<std::string>> lines = text::ReadLines(VideoListPath());
  const int64_t count = lines ? static_cast<int64_t>(lines->size()) : 0;
  if (count == 0) {
    if (!listWarned_) WriteDebugLog("WARNING! Video: no playable movie in videos.m3u");
    listWarned_ = true;
    return;
  }
  int64_t number = MovieNumber;
  if (number == 0) number = count;
  if (number < 1 || number > count) number = 1;
  const platform::Form* form = Window();
  const long long hwnd = form ? static_cast<long long>(form->Handle().id) : 0;
  // A movie that does not open gives way to the next line, for one round
  // of the list at most.
  for (int64_t tried = 0; tried < count; ++tried) {
    const std::string& line = (*lines)[static_cast<size_t>(number - 1)];
    if (line.find('\0') == std::string::npos) {
      Movie->Filename = line;
      Step(kVideoFormStep, [&] { Movie->openMovieWindow(hwnd, "child"); });
      movieOpened_ = Movie->Error == 0 && Movie->getLengthInMS() > 0;
      if (movieOpened_) break;
    }
    if (tried + 1 == count) {
      WriteDebugLog("WARNING! Video: no playable movie in videos.m3u");
      number = std::clamp<int64_t>(MovieNumber, 1, count);
      break;
    }
    number = number % count + 1;
  }
  listWarned_ = false;
  MovieNumber = static_cast<int16_t>(std::clamp<int64_t>(number, 1, INT16_MAX));
  if (app().shell.nozoom) {
    Step(kVideoFormStep, [&] { Movie->GetSize(); });
    if (OnVideoPlayerScreen()) Step(kVideoFormStep, [&] { ChangeZoom(false); });
  }
  PlaceMovie();
}

// The picture into the video rectangle, in the form's own pixels. A movie
// that did not open, or no area yet, places nothing rather than logging a
// refused size every second.
void VideoForm::PlaceMovie() {
  if (!Movie || !movieOpened_ || VideoRect.w <= 0 || VideoRect.h <= 0) return;
  const SkinForm* menu = VideoFormMainMenu();
  const long x0 = menu ? menu->PosX : 0;
  const long y0 = menu ? menu->PosY : 0;
  Movie->sizeLocateMovie(VideoRect.x - x0, VideoRect.y - y0, VideoRect.w, VideoRect.h);
}

// The video screen's video window ("name,x,y,w,h", pixels as they stand,
// from the main menu's corner) when the screen shows or ForceArea; else,
// and for a window that does not read as four numbers with a size, the
// whole form.
platform::Rect VideoForm::ZoomArea(bool ForceArea) {
  const platform::Form* form = Window();
  const SkinForm* menu = VideoFormMainMenu();
  platform::Rect area = form ? form->Bounds() : platform::Rect{};
  if (!form && menu) area = menu->Window().Bounds();
  const SkinForm* screen = VideoScreen();
  if (!screen || screen->AppWindow.empty() || !(VideoScreenShown(screen) || ForceArea)) return area;
  const std::vector<std::string_view> fields = text::SplitAt(screen->AppWindow, ',');
  std::optional<int16_t> number[4];
  for (size_t i = 0; i < 4; ++i) {
    if (i + 1 >= fields.size()) break;
    if (std::optional<double> value = num::StrictNumber(text::TrimSpaces(fields[i + 1])))
      number[i] = num::ToInt16(*value);
  }
  const bool readable = number[0] && number[1] && number[2] && number[3] && *number[2] > 0 && *number[3] > 0;
  if (!readable) {
    if (warnedScreen_ != screen->Handle() || warnedAppWindow_ != screen->AppWindow) {
      WriteDebugLog("WARNING! Video: the video window \"" + screen->AppWindow +
                    "\" of video_player.skin is not name, x, y, width, height: the picture uses the whole form");
      warnedScreen_ = screen->Handle();
      warnedAppWindow_ = screen->AppWindow;
    }
    return area;
  }
  return platform::Rect{(menu ? menu->PosX : 0) + *number[0], (menu ? menu->PosY : 0) + *number[1], *number[2],
                        *number[3]};
}

void VideoForm::ReapplyZoom() {
  ARMode = static_cast<int16_t>(ARMode - 1);
  Step(kVideoFormStep, [&] { ChangeZoom(false, false); });
}

void VideoForm::ChangeZoom(bool ForceArea, bool showCaption) {
  area_ = ZoomArea(ForceArea);
  VideoRect = area_;
  std::string caption = "Full";
  if (app().shell.nozoom && BuiltIn()) {
    // The movie's own shape; a movie without a picture size (sound only,
    // or its size unknown) keeps the area.
    caption.clear();
    if (Movie) {
      if (std::optional<platform::Rect> fit = FitMovieInto(area_, Movie->Width, Movie->Height)) VideoRect = *fit;
    }
  } else {
    const int16_t screentype = app().shell.screentype;
    ARMode = NextZoomMode(ARMode, screentype);
    const ZoomMode mode = ZoomModeIn(area_, ARMode, screentype);
    caption = mode.caption;
    // The outside player zooms with its own keys over the whole area.
    if (BuiltIn() || !mode.zoomed) VideoRect = mode.rect;
    const bool keys = BuiltIn() ? ARMode == 0 : ARMode == 0 || mode.zoomed;
    if (keys && MPH != 0 && Outside.ZoomKeys) Outside.ZoomKeys(MPH, ARMode, screentype);
  }
  if (showCaption && !caption.empty()) ShowZoomCaption(caption);
  Step(kVideoFormStep, [&] { SetHandles(); });
  if (SkinForm* screen = VideoScreen()) Step(kVideoFormStep, [&] { appwindows::SetForeground(WindowId(*screen)); });
  SC = 0;
}

// The caption at the area's corner, above everything; with a dimmer over
// the outside player the dimmer stays on top.
void VideoForm::ShowZoomCaption(const std::string& caption) {
  OnScreenCaption& osd = app().player.frmOSD;
  osd.Show(caption, area_.x, area_.y);
  if (!BuiltIn() && app().skin.dimmerlevel > 0) {
    osd.SetTopMost(false);
    Step(kVideoFormStep, [] { app().draw.Dimmer.SetTopMost(); });
  }
}

void VideoForm::ControlsShown() {
  SC = 0;
  const std::string status = Status;
  Step(kVideoFormStep, [&] { SetHandles(); });
  Status = status;
}

void VideoForm::ControlsHidden() {
  ReapplyZoom();
  SC = static_cast<int16_t>(std::min<int>(app().shell.videohidetime + 1, INT16_MAX));
}

void VideoForm::PlayMovie() {
  if (Movie) Step(kVideoFormStep, [&] { Movie->playMovie(); });
}

// A resume position in seconds: under eight characters it reads as
// "mm:ss", else as "hh:mm:ss"; each field is the number it begins with
// (0 when none), so "OVER" (no video.ini) is the start and "7" is minute 7.
// A text too large for the player is the start too.
static long VideoResumeSeconds(const std::string& t) {
  const auto fieldFrom = [&t](size_t chars) {
    size_t at = 0;
    while (chars-- > 0 && at < t.size()) text::DecodeUtf8At(t, at);
    return num::LeadingNumber(std::string_view(t).substr(std::min(at, t.size())));
  };
  double seconds = 0;
  if (text::CharCount(t) < 8)
    seconds = fieldFrom(0) * 60 + fieldFrom(3);
  else
    seconds = fieldFrom(0) * 3600 + fieldFrom(3) * 60 + fieldFrom(6);
  return num::ToInt32(seconds).value_or(0);
}

void VideoForm::ResumeMPC(const std::string& t) {
  if (!BuiltIn()) {
    ResumeOutside(t);
    return;
  }
  {
    long second = VideoResumeSeconds(t);
    if (Movie) {
      Step(kVideoFormStep, [&] { Movie->setPositionTo(second); });
      Step(kVideoFormStep, [&] { Movie->playMovie(); });
    }
  }
  PendingResume.clear();
  Step(kVideoFormStep, [&] { SetHandles(); });
}

// The percentage is kept within 0 to 100 first: a step back in the first
// minute, or on past the end, would ask the player for a place outside the
// movie, which it refuses, and nothing would move at all.
void VideoForm::SeekMPC(int32_t PerCent) {
  if (!BuiltIn()) {
    const std::optional<double> length = Outside.ReadyLength ? Outside.ReadyLength() : std::nullopt;
    if (length && *length > 0 && Outside.SeekTo) {
      if (const std::optional<double> target = num::RoundHalfEven(*length * std::clamp(PerCent, 0, 100) / 100.0)) {
        const int64_t second = static_cast<int64_t>(*target);
        Step(kVideoFormStep, [&] { Outside.SeekTo(second); });
      }
    }
  } else if (Movie) {
    const double length = static_cast<double>(Movie->getLengthInSec());
    if (const std::optional<double> target = num::RoundHalfEven(length * std::clamp(PerCent, 0, 100) / 100.0)) {
      long second = static_cast<long>(*target);
      Step(kVideoFormStep, [&] { Movie->setPositionTo(second); });
    }
  }
  Step(kVideoFormStep, [&] { SetHandles(); });
}

// The outside player seeks once it answers with a length; until then the
// position waits and the timer asks again each tick. A length of 0 (a
// stream, or nothing open) has no place to go to: the wait ends there.
void VideoForm::ResumeOutside(const std::string& t) {
  const std::optional<double> length = Outside.ReadyLength ? Outside.ReadyLength() : std::nullopt;
  if (!length || MPH == 0) {
    if (MPH == 0 && Outside.FindWindow) MPH = Outside.FindWindow();
    PendingResume = t;
    return;
  }
  PendingResume.clear();
  if (*length > 0 && Outside.SeekTo) {
    const long second = std::min<long>(VideoResumeSeconds(t), static_cast<long>(*length));
    Step(kVideoFormStep, [&] { Outside.SeekTo(second); });
  }
  Step(kVideoFormStep, [&] { SetHandles(); });
}

// ---- The timer ----

void VideoForm::TimerUpdate_Timer() {
  if (!OnVideoPlayerScreen() || !Visible() || !app().runtime) return;
  if (!BuiltIn() && Outside.Tick) Step(kVideoFormStep, [&] { Outside.Tick(); });
  if (!PendingResume.empty()) {
    const std::string position = std::exchange(PendingResume, {});
    Step(kVideoFormStep, [&] { ResumeMPC(position); });
  }
  platform::Runtime& runtime = *app().runtime;
  const int x = static_cast<int>(std::lround(runtime.CursorX()));
  const int y = static_cast<int>(std::lround(runtime.CursorY()));
  app().screen.CursorPos = CursorPoint{x, y};
  const int16_t hideTime = app().shell.videohidetime;
  const int16_t hiddenCount = static_cast<int16_t>(std::min<int>(hideTime + 1, INT16_MAX));
  SkinForm* screen = VideoScreen();
  if (screen && !screen->Window().Visible() && (SC == 0 || SC == hiddenCount) && x > 0) {
    const std::string title = Outside.Title && MPH != 0 ? Outside.Title(MPH) : std::string();
    if (OutsideTitleHead(title) != "DVD") {
      BringControlsBack();
    } else {
      OfferControls();
    }
  }
  const int64_t now = VideoClockMs();
  if (lastTickMs_ >= 0 && now - lastTickMs_ < 1000) return;
  lastTickMs_ = now;
  IdleStep(x, y);
  Step(kVideoFormStep, [&] { SetHandles(); });
}

void VideoForm::BringControlsBack() {
  SkinForm* screen = VideoScreen();
  if (!screen) return;
  if (!app().shell.hidemouse) SetVideoPointerShown(true);
  screen->Window().Show(false);
  Step(kVideoFormStep, [&] { screen->ShowForm(nullptr, true); });
  screen->Window().SetTopMost(true);
  if (!BuiltIn() && app().skin.dimmerlevel > 0) {
    screen->Window().SetTopMost(false);
    Step(kVideoFormStep, [] { app().draw.Dimmer.SetTopMost(); });
  }
  ReapplyZoom();
  SC = 0;
  const std::string status = Status;
  Step(kVideoFormStep, [&] { SetHandles(); });
  Status = status;
}

// Over a DVD the controls come back only when the "Controls" caption is
// touched; while it shows, movement keeps it up.
void VideoForm::OfferControls() {
  OnScreenCaption& osd = app().player.frmOSD;
  if (osd.Visible()) {
    osd.RestartTimer();
    return;
  }
  if (!app().shell.hidemouse) SetVideoPointerShown(true);
  ShowZoomCaption(OnScreenCaption::kControlsCaption);
  const std::string status = Status;
  Step(kVideoFormStep, [&] { SetHandles(); });
  Status = status;
}

// The mode is applied again to the whole form only when the screen goes;
// once hidden, idling on only keeps the pointer parked.
void VideoForm::HideControls() {
  SkinForm* screen = VideoScreen();
  if (VideoScreenShown(screen)) {
    HideVideoScreen(*screen);
    ReapplyZoom();
  }
  ParkVideoPointer();
}

void VideoForm::IdleStep(int x, int y) {
  const int16_t hideTime = app().shell.videohidetime;
  if (app().shell.videoautohide) {
    if (x == LastCursorX && y == LastCursorY) {
      if (SC < INT16_MAX) ++SC;
      if (SC >= hideTime) {
        HideControls();
        // Past the hiding time at once: a touch right after the controls
        // went brings them back at the timer's next tick, not a second later.
        SC = static_cast<int16_t>(std::min<int>(hideTime + 1, INT16_MAX));
      }
    } else {
      SC = 0;
    }
    // Parking the pointer moved it: the next tick compares with (0, 0).
    if (app().runtime) {
      LastCursorX = static_cast<int>(std::lround(app().runtime->CursorX()));
      LastCursorY = static_cast<int>(std::lround(app().runtime->CursorY()));
    }
    return;
  }
  LastCursorX = x;
  LastCursorY = y;
  const platform::Form* form = Window();
  const SkinForm* screen = VideoScreen();
  const SkinForm* menu = VideoFormMainMenu();
  if (!form || !screen || !VideoScreenShown(screen)) return;
  const int64_t strip = int64_t{form->Bounds().h} - screen->Window().Bounds().h + (menu ? menu->PosY : 0);
  if (y <= strip && x >= 1) HideControls();
}

// ---- Input ----

void VideoForm::Form_KeyDown(int& KeyCode, int Shift) {
  SC = 0;
  if (SkinForm* screen = VideoScreen()) screen->Form_KeyDown(KeyCode, Shift);
}

void VideoForm::Form_MouseDown() { Step(kVideoFormStep, [&] { SetHandles(); }); }

void VideoForm::Form_KeyPress(int& KeyAscii) {
  std::string command = typed_.Add(KeyAscii);
  if (command.empty()) return;
  app().command.CommandQueue.Add(std::move(command));
  if (!app().shell.hidemouse && text::ToLower(app().screen.CurScreen) != kVideoPlayerScreen) SetVideoPointerShown(true);
}

// ---- Unloading: the resume file and the list ----

void VideoForm::Form_QueryUnload() {
  if (timer_) timer_->SetEnabled(false);
  const std::string title = Outside.Title && MPH != 0 ? Outside.Title(MPH) : std::string();
  if (MPH != 0 && (title == OutsideVideoPlayer::kIdleTitle || title == "Media Player Classic")) {
    if (Outside.Close) Outside.Close(MPH);
    return;
  }
  std::string name = OutsideTitleHead(title);
  std::vector<std::string> failed;
  std::string why;
  const std::string resume = ResumeFilePath(name == "DVD" ? "dvd.ini" : "video.ini");
  const std::string lines = Position + "\r\n" + std::to_string(int{ARMode} - 1) + "\r\n";
  if (!platform::WriteFileAtomic(resume, lines, &why)) failed.push_back(resume);
  if (name == "DVD") {
    if (Outside.Close && MPH != 0) Outside.Close(MPH);
    if (!failed.empty()) WriteDebugLog("ERROR: Video: cannot write " + failed.front() + ": " + why);
    return;
  }
  if (name.empty() && BuiltIn() && Movie && Movie->Filename.size() >= 2) {
    name = Movie->Filename.substr(1, Movie->Filename.size() - 2);
  }
  std::string listWhy;
  if (!name.empty() && !RotateVideoList(name, listWhy)) {
    failed.push_back(VideoListPath());
    if (why.empty()) why = listWhy;
  }
  if (!failed.empty()) {
    std::string files = failed.front();
    if (failed.size() > 1) files += " and " + failed[1];
    WriteDebugLog("ERROR: Video: cannot write " + files + ": " + why);
  }
  if (app().runtime) app().runtime->Loop().DoEvents();
  if (BuiltIn()) {
    if (Movie) Step(kVideoFormStep, [&] { Movie->closeMovie(); });
  } else if (Outside.Close && MPH != 0) {
    Outside.Close(MPH);
  }
  if (app().runtime) app().runtime->Loop().DoEvents();
  Movie.reset();
}

// The line naming the movie (the whole line, any letter case) comes first,
// then the lines after it, then those before it; the lines keep their bytes
// and end in CR LF. One atomic write: a failure leaves the old list whole.
// A list where no line names it, or where it is first already, is left as
// it is.
bool VideoForm::RotateVideoList(const std::string& name, std::string& why) const {
  const std::string path = VideoListPath();
  const std::optional<std::string> bytes = text::ReadBytes(path);
  if (!bytes) return true;
  const std::vector<std::string> lines = text::SplitLines(*bytes);
  size_t at = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (text::IEquals(text::DecodeBytes(lines[i]), name)) {
      at = i;
      break;
    }
  }
  if (at == 0 || at == lines.size()) return true;
  std::string turned;
  turned.reserve(bytes->size() + 2 * lines.size());
  for (size_t i = 0; i < lines.size(); ++i) turned += lines[(at + i) % lines.size()] + "\r\n";
  return platform::WriteFileAtomic(path, turned, &why);
}

}  // namespace dw
