#include "navigation/map/MapTimer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "draw/SnapshotOverlay.h"
#include "navigation/MapForm.h"
#include "navigation/MapRoute.h"
#include "navigation/MapScreen.h"
#include "navigation/MapWindow.h"
#include "navigation/gps/PollGPS.h"
#include "navigation/map/MapGuidance.h"
#include "navigation/map/SpeakableDirection.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kTimerStep = "TimerUpdate";
constexpr std::string_view kTimerOverlayTag = "mappoint_gps.skin";
// Fill colours of the fix lamp: green valid, red not.
constexpr uint32_t kFixValidColour = 65280;
constexpr uint32_t kFixInvalidColour = 255;
constexpr double kKnotsInKmh = 1.852;
constexpr double kKnotsInMph = 1.150779;
constexpr double kMetresInFeet = 3.2808;
// The position is centred again once it comes this close to an edge.
constexpr int kCentreMargin = 100;
// A direction is reached below kReachedWithin of it, once the car is
// nearer than kReachedAt or the distance grows again by kGrowingAgain.
constexpr double kReachedWithin = 0.02;
constexpr double kReachedAt = 0.01;
constexpr double kGrowingAgain = 0.0001;
// The overlay's hiding effect runs in steps of this many seconds.
constexpr double kOverlayHideStep = 0.2;
constexpr int kLastHeadingSymbol = 36;

MapForm& TimerForm() { return app().navigation.frmMPT; }

ActiveMap* TimerMapOrNone() {
  MapForm& form = TimerForm();
  return form.Map ? form.Map->Active() : nullptr;
}

ActiveMap& TimerMap() {
  ActiveMap* map = TimerMapOrNone();
  if (!map) throw MapError("no map is open");
  return *map;
}

void TimerStep(const std::function<void()>& fn) { Step(kTimerStep, fn); }

SkinForm* TimerOverlay() {
  const int slot = FindScreen(kTimerOverlayTag);
  if (slot < 0 || static_cast<size_t>(slot) >= app().screen.Screens.size()) return nullptr;
  return app().screen.Screens[static_cast<size_t>(slot)].Get();
}

bool TimerOverlayIsCurrent() { return app().screen.CurScreen == kTimerOverlayTag; }

bool TimerUnitsMetric() {
  const auto units = app().shell.Variables.Get("isunits");
  return !units || num::ParseSwitch(*units, false).value_or(false);
}

// A number with a fixed count of decimals ("0.00000", "0").
std::string FixedText(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// A number as plain decimal text: as few digits as give it back.
std::string PlainText(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The overlay comes back when the pointer moves onto the screen (the hiding
// put it at the corner, left of and above the main screen).
void RecallOverlay() {
  if (!TimerOverlayIsCurrent()) return;
  const SkinForm* overlay = TimerOverlay();
  platform::Runtime* runtime = app().runtime;
  if (!overlay || !runtime || overlay->Window().Visible()) return;
  const auto& screens = app().screen.Screens;
  const SkinForm* main = screens.empty() ? nullptr : screens.front().Get();
  const float x = runtime->CursorX(), y = runtime->CursorY();
  if (TimerForm().SC != 0 && main && (x <= main->PosX || y <= main->PosY)) return;
  MapTouched();
}

// At most one full tick a second, on the steady clock.
bool FullTickDue() {
  MapForm& form = TimerForm();
  const platform::SteadyTime now =
      app().runtime ? app().runtime->GetClock().Now() : std::chrono::steady_clock::now();
  if (form.LastTick && now - *form.LastTick < std::chrono::seconds(1)) return false;
  form.LastTick = now;
  return true;
}

void FillStatusRow() {
  MapForm& form = TimerForm();
  const GpsState& gps = app().navigation.gps;
  SetMapValidColour(gps.GPSValid ? kFixValidColour : kFixInvalidColour);
  SetMapStatusText("lblSats", std::to_string(gps.GPSSats));
  SetMapStatusText("lblLat", FixedText(gps.GPSLat, 5));
  SetMapStatusText("lblLon", FixedText(gps.GPSLon, 5));
  SetMapStatusText("lblCenter", form.AutoCenter ? "AC" : "");
  TimerStep([&] {
    const bool km = form.Map->Units() == 1;
    SetMapStatusText("lblSpeed", km ? FixedText(gps.GPSSpeed * kKnotsInKmh, 0) + " Km/h"
                                    : FixedText(gps.GPSSpeed * kKnotsInMph, 0) + " Mi/h");
  });
  TimerStep([&] {
    const bool km = form.Map->Units() == 1;
    SetMapStatusText("lblAlt", km ? PlainText(gps.GPSAlt) + " m" : FixedText(gps.GPSAlt * kMetresInFeet, 0) + " ft");
  });
  TimerStep([&] {
    if (form.Routing && TimerMap().ActiveRoute().DirectionCount() > 0) {
      SetMapStatusText("lblPos", FixedText(form.DistTo, 2) + (TimerUnitsMetric() ? " Km" : " Mi"));
    } else {
      SetMapStatusText("lblPos", form.ShowPos != 0 ? "GPS" : "");
    }
  });
}

// Symbol k of the pointer pictures; a picture that could not be added
// leaves the pin as it is.
void ShowPointerSymbol(size_t k) {
  MapForm& form = TimerForm();
  if (!form.PosPin || !form.PointerSymbols[k]) return;
  TimerStep([&] { form.PosPin->SetSymbol(*form.PointerSymbols[k]); });
}

// The altitude of the fastest zoom row the speed reaches; 1 below them all.
double ZoomAltitude(double speed) {
  double altitude = 1;
  for (const ZoomRow& row : TimerForm().Tables.ZoomTable)
    if (row.speed <= speed) altitude = row.altitude;
  return altitude;
}

// The position pin: added when missing, turned to the heading while moving
// (the standing-still picture otherwise), dropped while the position is not
// shown. Answers the altitude the speed asks for.
double MovePositionPin(double altitude) {
  MapForm& form = TimerForm();
  const GpsState& gps = app().navigation.gps;
  if (form.ShowPos <= 0) {
    if (form.PosPin) {
      TimerStep([&] { form.PosPin->Delete(); });
      form.PosPin.reset();
    }
    return altitude;
  }
  if (!form.PosPin) {
    TimerStep([&] {
      ActiveMap& map = TimerMap();
      if (const MapLocationPtr here = map.LocationAt(gps.GPSLat, gps.GPSLon, 0)) form.PosPin = map.AddPushpin(*here, "");
    });
  }
  const bool zoom = app().shell.mapautozoom && form.AutoCenter;
  if (gps.GPSSpeed > 1) {
    const int k = std::clamp(gps.GPSHeading / 10 + 1, 1, kLastHeadingSymbol);
    ShowPointerSymbol(static_cast<size_t>(k));
    if (zoom) altitude = ZoomAltitude(gps.GPSSpeed * (TimerUnitsMetric() ? kKnotsInKmh : kKnotsInMph));
  } else {
    ShowPointerSymbol(0);
    if (zoom) altitude = 1;
  }
  return altitude;
}

// TMPLOC becomes the position at the zoom's altitude; the pin follows.
void TakePosition(double altitude) {
  MapForm& form = TimerForm();
  const GpsState& gps = app().navigation.gps;
  TimerStep([&] { form.TMPLOC = TimerMap().LocationAt(gps.GPSLat, gps.GPSLon, altitude); });
  if (form.PosPin && form.TMPLOC) TimerStep([&] { form.PosPin->MoveTo(*form.TMPLOC); });
}

// The map follows the position while the map screen is current: always
// when centring automatically, else once it nears an edge.
void KeepPositionOnMap() {
  MapForm& form = TimerForm();
  if (!TimerOverlayIsCurrent() || form.ShowPos <= 0 || !form.TMPLOC) return;
  TimerStep([&] {
    ActiveMap& map = TimerMap();
    if (form.AutoCenter) {
      map.GoTo(*form.TMPLOC);
      return;
    }
    const auto [x, y] = map.PixelOf(*form.TMPLOC);
    const int32_t w = form.Map->Width(), h = form.Map->Height();
    if (x < kCentreMargin || y < kCentreMargin || x > w - kCentreMargin || y > h - kCentreMargin) map.GoTo(*form.TMPLOC);
  });
}

enum class RouteProgress { NotGuiding, Guided, Arrived };

// The announcement rows' flags for a new next direction `distance` away;
// the nearest row too when `withLast`.
void SetAnnouncedFlags(double distance, bool withLast) {
  auto& rows = TimerForm().Tables.AnnounceTable;
  const size_t n = withLast ? rows.size() : rows.empty() ? 0 : rows.size() - 1;
  for (size_t i = 0; i < n; ++i) rows[i].announced = distance < rows[i].distance ? 1 : 0;
}

// The next direction is reached: on to the one after it, or the arrival.
RouteProgress NextDirection(MapRoute& route, int32_t directions) {
  MapForm& form = TimerForm();
  form.FromPoint = static_cast<int16_t>(std::min<int32_t>(form.FromPoint + 1, std::numeric_limits<int16_t>::max()));
  if (form.FromPoint == directions) {
    AnnounceGuidance("You have arrived at " + SpeakableDirection(form.AddressCaption, false));
    StopRouting();
    return RouteProgress::Arrived;
  }
  const int32_t next = form.FromPoint + 1;
  TimerStep([&] { form.DistTo = route.DistanceTo(next, *form.TMPLOC); });
  TimerStep([&] { route.SelectDirection(next); });
  SetAnnouncedFlags(form.DistTo, false);
  auto& rows = form.Tables.AnnounceTable;
  if (next < directions && !rows.empty()) {
    AnnounceRow& last = rows.back();
    last.announced = form.DistTo < last.distance ? 1 : 0;
    if (last.announced) TimerStep([&] { AnnounceGuidance(last.text + SpeakableDirection(route.Instruction(next), true)); });
  }
  return RouteProgress::Guided;
}

// Guidance along the route: the distance to the next direction, the
// announcements it passes, reaching it, and its instruction in lblAddress.
RouteProgress FollowRoute() {
  MapForm& form = TimerForm();
  MapRoute* route = nullptr;
  int32_t directions = 0;
  try {
    route = &TimerMap().ActiveRoute();
    directions = route->DirectionCount();
  } catch (const std::exception&) {
    return RouteProgress::Guided;
  }
  if (!form.Routing || directions <= 0) return RouteProgress::NotGuiding;
  if (!form.TMPLOC) return RouteProgress::Guided;
  double d = std::numeric_limits<double>::quiet_NaN();
  TimerStep([&] { d = route->DistanceTo(form.FromPoint + 1, *form.TMPLOC); });
  if (d < form.DistTo) form.DistTo = d;
  auto& rows = form.Tables.AnnounceTable;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!(rows[i].distance > d) || rows[i].announced != 0) continue;
    rows[i].announced = 1;
    AnnounceGuidance(rows[i].text + SpeakableDirection(form.AddressCaption, i + 1 == rows.size()));
  }
  if (form.DistTo < kReachedWithin && (d < kReachedAt || d - form.DistTo > kGrowingAgain)) {
    if (NextDirection(*route, directions) == RouteProgress::Arrived) return RouteProgress::Arrived;
  }
  TimerStep([&] {
    std::string instruction = route->Instruction(form.FromPoint + 1);
    if (instruction != form.AddressCaption) SetMapAddress(instruction);
  });
  return RouteProgress::Guided;
}

// Not guiding: lblAddress names the street at the position (the second
// object the map finds at its pixel).
void NameStreet() {
  MapForm& form = TimerForm();
  if (!form.TMPLOC) return;
  TimerStep([&] {
    ActiveMap& map = TimerMap();
    const auto [x, y] = map.PixelOf(*form.TMPLOC);
    const MapPlaces objects = map.ObjectsAt(x, y);
    if (objects.size() < 2 || !objects[1]) throw MapError("no street at the position");
    const std::string name = objects[1]->Name();
    if (name != form.AddressCaption) SetMapAddress(name);
  });
}

// Hides the overlay with its own effect, as the screen commands hide theirs.
void HideOverlayWithEffect(SkinForm& overlay) {
  MapForm& form = TimerForm();
  if (form.HideOverlayEx) {
    form.HideOverlayEx(overlay.Window(), overlay.Effect, kOverlayHideStep);
    return;
  }
  if (auto* snapshot = dynamic_cast<SnapshotOverlay*>(app().draw.GestureWindow.get())) {
    snapshot->HideEx(overlay.Window(), overlay.Effect, kOverlayHideStep);
    return;
  }
  overlay.Window().Hide();
}

// Counts full ticks without input; at "videohidetime" the overlay goes and
// the pointer moves to the corner, and the count then rests one past it.
void CountIdleTick() {
  MapForm& form = TimerForm();
  const int hideAt = app().shell.videohidetime;
  int count = form.SC + 1;
  if (count == hideAt) {
    // An overlay already hidden (another screen is current) is left alone:
    // a fade of it would show over that screen.
    SkinForm* overlay = TimerOverlay();
    if (overlay && overlay->Window().Visible()) {
      TimerStep([&] { HideOverlayWithEffect(*overlay); });
      if (app().runtime) TimerStep([] { app().runtime->SetCursorPos(0, 0); });
    }
  }
  if (count > hideAt) count = hideAt + 1;
  form.SC = static_cast<int16_t>(std::clamp(count, 0, static_cast<int>(std::numeric_limits<int16_t>::max())));
}

// Steps 4 to 11 of a full tick; false when the arrival ends the tick.
bool UpdateMapAndRoute() {
  if (!TimerMapOrNone()) return true;
  FillStatusRow();
  double altitude = 0;
  TimerStep([&] { altitude = TimerMap().Altitude(); });
  altitude = MovePositionPin(altitude);
  TakePosition(altitude);
  KeepPositionOnMap();
  const RouteProgress progress = FollowRoute();
  if (progress == RouteProgress::Arrived) return false;
  if (progress == RouteProgress::NotGuiding) NameStreet();
  return true;
}

}  // namespace

void MapTimerUpdate() {
  TimerStep(RecallOverlay);
  TimerStep(PollGPS);
  if (!FullTickDue()) return;
  bool goesOn = true;
  TimerStep([&] { goesOn = UpdateMapAndRoute(); });
  if (goesOn) CountIdleTick();
  // The guidance above goes on behind other screens; the picture is drawn
  // only while the map shows (showing it again draws it afresh).
  if (TimerForm().Shown) TimerStep(RepaintMapWindow);
}

}  // namespace dw
