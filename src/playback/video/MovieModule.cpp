/*
 * Turns a back end's snapshot of its device into the status words, times and error numbers that
 * callers read, and turns their commands into device calls. Each query takes a fresh DeviceState
 * and combines it with three flags kept here, so positions and lengths are not cached. Error holds
 * the outcome of the last call that set it, and status queries set it too, so it must be read
 * straight after the call in question. Opening and closing reset the flags; a play or stop changes
 * them only once the device has accepted the pause switch.
 */
#include "playback/video/MovieModule.h"

#include <mpv/client.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/system/MpvLibrary.h"
#include "playback/FormatTime.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// What mpv answers for a status asked with nothing loaded.
constexpr long kMovieNotOpen = -MPV_ERROR_PROPERTY_UNAVAILABLE;
constexpr long kMovieOutOfRange = -MPV_ERROR_INVALID_PARAMETER;

// Widened to long before the sign is turned, so even INT_MIN has a positive counterpart where long
// has 64 bits.
long PositiveMovieError(int mpvError) { return mpvError < 0 ? -static_cast<long>(mpvError) : mpvError; }

// Seconds (or frames) as a whole number, halves to the even neighbour; 0
// for what the device could not say.
long RoundMovieCount(double value) {
  // NaN passes through ordinary comparisons as false, so it is caught before the cast below, where
  // it would be undefined. Unknown times are negative and come out as 0.
  if (!std::isfinite(value) || value <= 0) return 0;
  const double rounded = std::nearbyint(value);
  // LONG_MAX as a double rounds up to the next power of two, so the test needs >= to keep the cast
  // in range. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return rounded >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(rounded);
}

// The length in ms, -1 when the device cannot say (a stream).
long LengthMsOf(const MovieDeviceState& state) {
  // The -1 must stay apart from a length of 0: the range tests on moves read it as "no upper
  // limit".
  return state.duration < 0 ? -1 : RoundMovieCount(state.duration * 1000);
}

// Where the movie stands, in seconds: at the end it is the length, as the
// position and length texts are compared to see that a movie ended.
double PositionOf(const MovieDeviceState& state) {
  // A device may hold its last frame at 89.96 s of a 90.04 s file; once ended is set, this answers
  // 90.04.
  return state.ended && state.duration >= 0 ? state.duration : state.position;
}

std::string ClockText(long ms) {
  // The fraction is dropped, not rounded: 61999 ms shows as 61 seconds.
  const long seconds = ms / 1000;
  return FormatTime(seconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(seconds));
}

void LogRefusedMove(const std::string& target, long length) {
  WriteDebugLog("WARNING! Movie: position " + target + " ms is outside the movie (0 to " +
                (length < 0 ? std::string("?") : std::to_string(length)) + " ms); nothing moved");
}

}  // namespace

// The end is tested before the pause, so a finished movie reads Stopped whether or not the device
// calls itself paused. The device knows only one kind of halt; stopped_ tells a stop from a pause.
MovieModule::MovieMode MovieModule::ModeOf(const MovieDeviceState& state) const {
  if (!state.loaded || state.ended) return MovieMode::Stopped;
  if (!state.paused) return MovieMode::Playing;
  return stopped_ ? MovieMode::Stopped : MovieMode::Paused;
}

MovieDeviceState MovieModule::QueryState() {
  MovieDeviceState state = DeviceState();
  // Error is written on success as well, so a status query wipes the failure of an earlier action.
  Error = state.loaded ? 0 : kMovieNotOpen;
  return state;
}

bool MovieModule::Act(int (MovieModule::*action)(bool), bool value) {
  // With nothing loaded the action is not called at all. The member pointers given here name
  // virtual functions, so the call reaches the back end's override.
  Error = DeviceState().loaded ? PositiveMovieError((this->*action)(value)) : kMovieNotOpen;
  return Error == 0;
}

void MovieModule::openMovieWindow(long long hwnd, const std::string& WindowStyle) {
  (void)WindowStyle;  // the picture is always a child of its form
  const std::string path = Filename;
  // The caller must assign a plain path before each open, since quotes left from an earlier open
  // would go to the device as part of the name.
  Filename = "\"" + Filename + "\"";
  played_ = false;
  stopped_ = true;
  framesFormat_ = false;
  Error = PositiveMovieError(OpenDevice(hwnd, path));
  if (Error != 0) WriteDebugLog("MCI Open Error: " + std::to_string(Error));
}

void MovieModule::playMovie() {
  if (Act(&MovieModule::PauseDevice, false)) {
    played_ = true;
    stopped_ = false;
  }
  if (Error != 0) WriteDebugLog("MCI Play Error: " + std::to_string(Error));
}

// Stop and pause send the device the same request and differ only in stopped_, which is left alone
// if the request fails.
void MovieModule::stopMovie() {
  if (Act(&MovieModule::PauseDevice, true)) stopped_ = true;
}

void MovieModule::pauseMovie() {
  if (Act(&MovieModule::PauseDevice, true)) stopped_ = false;
}

void MovieModule::resumeMovie() {
  if (Act(&MovieModule::PauseDevice, false)) {
    played_ = true;
    stopped_ = false;
  }
}

void MovieModule::sizeLocateMovie(long Left, long Top, long Width, long Height) {
  // Skins and zoom modes give any size; one that cannot be drawn is refused
  // and the old picture kept.
  const bool drawable = Width > 0 && Height > 0 && Width <= kMaxMovieSide && Height <= kMaxMovieSide;
  Error = drawable ? PositiveMovieError(PlaceDevice(Left, Top, Width, Height)) : -MPV_ERROR_INVALID_PARAMETER;
  if (Error != 0) WriteDebugLog("MCI Size Error: " + std::to_string(Error));
}

void MovieModule::closeMovie() {
  // The flags are reset whatever CloseDevice answers.
  Error = PositiveMovieError(CloseDevice());
  played_ = false;
  stopped_ = true;
  framesFormat_ = false;
}

std::string MovieModule::getStatus() {
  switch (ModeOf(QueryState())) {
    case MovieMode::Playing:
      return "Playing";
    case MovieMode::Paused:
      return "Paused";
    case MovieMode::Stopped:
      break;
  }
  return "Stopped";
}

bool MovieModule::isMoviePlaying() { return ModeOf(QueryState()) == MovieMode::Playing; }
bool MovieModule::IsMovieStoped() { return ModeOf(QueryState()) == MovieMode::Stopped; }

long MovieModule::getLengthInMS() {
  framesFormat_ = false;
  const MovieDeviceState state = QueryState();
  // An unknown length becomes 0 here with Error also 0, so callers cannot tell a stream from an
  // empty movie by this value.
  return state.loaded ? std::max(LengthMsOf(state), 0L) : 0;
}

long MovieModule::getPositionInMS() {
  framesFormat_ = false;
  const MovieDeviceState state = QueryState();
  return state.loaded ? RoundMovieCount(PositionOf(state) * 1000) : 0;
}

long MovieModule::getLengthInSec() { return getLengthInMS() / 1000; }
long MovieModule::getPositionInSec() { return getPositionInMS() / 1000; }

long MovieModule::getPositionInFrames() {
  framesFormat_ = true;
  const MovieDeviceState state = QueryState();
  if (!state.loaded) return 0;
  if (state.fps <= 0) {
    // Replaces the 0 that QueryState has just stored for a loaded file.
    Error = -MPV_ERROR_PROPERTY_UNAVAILABLE;  // a sound file has no frames
    return 0;
  }
  // 10 s at 25 frames a second gives 250.
  return RoundMovieCount(PositionOf(state) * state.fps);
}

long MovieModule::getRate() {
  const MovieDeviceState state = QueryState();
  return state.loaded ? RoundMovieCount(state.speed * 1000) : 0;
}

std::string MovieModule::getTimeFormat() {
  if (!QueryState().loaded) return {};
  return framesFormat_ ? "frames" : "milliseconds";
}

std::string MovieModule::getFormatPosition() {
  const long ms = getPositionInMS();
  // The call above has just set Error, which tells "nothing open" from a true position of 0.
  return Error == kMovieNotOpen ? std::string() : ClockText(ms);
}

std::string MovieModule::getFormatLength() {
  const long ms = getLengthInMS();
  return Error == kMovieNotOpen ? std::string() : ClockText(ms);
}

void MovieModule::setPositionTo(long& Second) {
  long ms = 0;
  // An overflowing product is pinned to the limit on its own side, so a known length still makes
  // the range test refuse it.
  if (__builtin_mul_overflow(Second, 1000L, &ms)) ms = Second < 0 ? LONG_MIN : LONG_MAX;
  Second = ms;
  // DeviceState is asked directly because QueryState would clear Error, which a refused move has
  // to leave as it was.
  const MovieDeviceState state = DeviceState();
  if (!state.loaded) {
    Error = kMovieNotOpen;
    return;
  }
  framesFormat_ = false;
  const long length = LengthMsOf(state);
  if (Second < 0 || (length >= 0 && Second > length)) {
    LogRefusedMove(std::to_string(Second), length);
    return;
  }
  // A paused or stopped movie stays so; one at its end reads "Stopped"
  // from its new place until played again.
  if (state.ended) stopped_ = true;
  SeekDevice(static_cast<double>(Second) / 1000.0);
}

void MovieModule::MoveBy(long deltaMs, bool fits) {
  framesFormat_ = false;
  const MovieDeviceState state = QueryState();
  if (!state.loaded) return;
  const long length = LengthMsOf(state);
  long target = 0;
  // When fits is false the caller's conversion overflowed and deltaMs means nothing, so the sum is
  // not tried. At 5000 ms, a delta of -8000 gives a target of -3000, which is refused below.
  const bool reachable = fits && !__builtin_add_overflow(RoundMovieCount(PositionOf(state) * 1000), deltaMs, &target);
  if (!reachable || target < 0 || (length >= 0 && target > length)) {
    LogRefusedMove(reachable ? std::to_string(target) : std::string("beyond reach"), length);
    Error = kMovieOutOfRange;
    return;
  }
  int result = SeekDevice(static_cast<double>(target) / 1000.0);
  // Playback starts only after a successful seek, so a failed one leaves a paused movie paused.
  if (result == 0) result = PauseDevice(false);
  Error = PositiveMovieError(result);
  if (Error == 0) {
    played_ = true;
    stopped_ = false;
  }
}

// LONG_MIN has no positive counterpart, so it is passed as 0 with fits false and refused as beyond
// reach.
void MovieModule::rewindByMS(long numMS) { MoveBy(numMS == LONG_MIN ? 0 : -numMS, numMS != LONG_MIN); }
void MovieModule::forwardByMS(long numMS) { MoveBy(numMS, true); }

void MovieModule::rewindBySeconds(long numSec) {
  long ms = 0;
  // Multiplying by -1000 negates and converts in one checked step: 5 becomes -5000.
  const bool fits = !__builtin_mul_overflow(numSec, -1000L, &ms);
  MoveBy(ms, fits);
}

void MovieModule::forwardBySeconds(long numSec) {
  long ms = 0;
  const bool fits = !__builtin_mul_overflow(numSec, 1000L, &ms);
  MoveBy(ms, fits);
}

void MovieModule::setVideoOff() { Act(&MovieModule::ShowDeviceVideo, false); }
void MovieModule::setVideoOn() { Act(&MovieModule::ShowDeviceVideo, true); }

void MovieModule::GetSize() {
  const MovieDeviceState state = DeviceState();
  // Thrown before either field is written, so Width and Height keep their old values.
  if (!state.loaded || state.pictureWidth <= 0 || state.pictureHeight <= 0)
    throw std::runtime_error(state.loaded ? "GetSize: the movie shows no picture" : "GetSize: no movie is open");
  Width = state.pictureWidth;
  Height = state.pictureHeight;
}

std::string MovieModule::checkError() {
  const platform::MpvLibrary* mpv = platform::Mpv();
  // The range test keeps the cast to int from cutting Error down to some other code; the sign is
  // then turned back to the negative form mpv uses.
  if (!mpv || Error > INT32_MAX || Error < -INT32_MAX) return {};
  return mpv->error_string(-static_cast<int>(Error));
}

std::string MovieModule::checkDeviceReady() { return QueryState().loaded ? "true" : "false"; }

}  // namespace dw
