// Showing a screen: the first show finishes the screen's set-up (scaled
// controls, label controls, Flash movies, prepared lists); every show brings
// the lists and the album art up to date, shows the window and refreshes it.
// Every step runs on its own: a failing step is skipped silently.
#include <stdexcept>
#include <string>
#include <utility>

#include "draw/Flash.h"
#include "draw/LocaleCharset.h"
#include "draw/TouchWheel.h"
#include "draw/ScrollLabel.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "phone/PhoneList.h"
#include "playback/playlist/Playlist.h"
#include "playback/source/SourceScreens.h"
#include "radio/Radio.h"
#include "screen/ScreenShow.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "skin/MenuAndDimmer.h"
#include "touchlist/TouchList.h"
#include "values/CoverPicture.h"

namespace dw {

namespace {

constexpr const char* kSkinFormShowStep = "ShowForm";

// Place and size from design to shown pixels, rounded to whole pixels.
void ScaleToShown(platform::Control& c, const SkinForm& s) {
  const platform::Rect b = c.Bounds();
  auto scale = [](int32_t v, int32_t shown, int32_t design) -> int32_t {
    if (design == 0) throw std::runtime_error("no design size");
    // The product is formed in floating point, so it cannot overflow 32 bits: 100 with 800 shown
    // and 640 design pixels gives 125.
    auto r = num::ToInt32(static_cast<double>(v) * shown / design);
    if (!r) throw std::runtime_error("scaled place out of range");
    return *r;
  };
  // All four numbers are worked out before the call, so when one of them throws, the control keeps
  // its old bounds.
  c.SetBounds(scale(b.x, s.W, s.OW), scale(b.y, s.H, s.OH), scale(b.w, s.W, s.OW), scale(b.h, s.H, s.OH));
}

}  // namespace

void ScreenShow::ScaleControls() {
  const std::pair<bool, platform::Control*> controls[] = {
      {s_.ShowTW, s_.TW}, {s_.ShowPL, s_.PL}, {s_.ShowDL, s_.DL}, {s_.ShowPB, s_.PB}, {s_.ShowCL, s_.CL}};
  for (const auto& entry : controls) {
    platform::Control* control = entry.second;
    // Each control has a Step of its own, so one that cannot be scaled does not stop the rest.
    if (entry.first && control) Step(kSkinFormShowStep, [&] { ScaleToShown(*control, s_); });
  }
}

void ScreenShow::ShowFlashMovies() {
  // Slot 0 is passed over: movies count from 1 here, as they do in UpdateSliders.
  for (size_t i = 1; i < s_.SF.size(); ++i) {
    Flash& movie = *s_.SF[i];
    Step(kSkinFormShowStep, [&] { movie.MakeTransparent(movie.Bounds().x, movie.Bounds().y); });
    // Outside the Step, so a movie that could not be made transparent is still ordered and shown.
    movie.ZOrder(1);
    movie.SetVisible(true);
  }
}

void ScreenShow::ShowWheelAndScrollingText() {
  if (s_.ShowTW && s_.TW) Step(kSkinFormShowStep, [&] { s_.TW->Setup(); });
  dw::ScrollLabel* text = s_.ScrollLabels.empty() ? nullptr : s_.ScrollLabels.front();
  // Only the first scrolling label is looked at, and it is shown here only when its tag is exactly
  // "TEXTART".
  if (text && text->Tag == "TEXTART") {
    Step(kSkinFormShowStep, [&] { text->MakeTransparent(text->Bounds().x, text->Bounds().y); });
    text->SetVisible(true);
  }
}

void ScreenShow::LinkWheel(const TouchList& list, double value) {
  // A screen may have a list but no wheel; callers rely on this test and pass the list without
  // checking.
  if (!s_.TW) return;
  s_.TW->SetMax(list.Max());
  s_.TW->SetMin(0);
  s_.TW->SetValue(value);
}

void ScreenShow::FillSourceLists() {
  if (s_.Tag == "favorites.skin") Step(kSkinFormShowStep, [] { LoadFavorites(); });
  if (s_.Tag == "xmfavlist.skin") Step(kSkinFormShowStep, [] { XMShowFavLists(); });
  if (s_.Tag == "srfavlist.skin") Step(kSkinFormShowStep, [] { SRShowFavLists(); });
  // The list is handed over by reference, so the pointer is tested along with the screen and the
  // keyboard target.
  if (s_.Tag == "list.skin" && app().command.OSKTarget == "mapcountry" && s_.DL)
    Step(kSkinFormShowStep, [&] { FillMapCountryList(*s_.DL); });
}

void ScreenShow::SetUpPhoneList() {
  TouchList* pb = s_.PB;
  if (!pb) return;
  Step(kSkinFormShowStep, [&] { pb->MakeTransparent(pb->Bounds().x, pb->Bounds().y); });
  pb->ShowIcons = false;
  pb->CenterList();
  Step(kSkinFormShowStep, [&] {
    int32_t index = pb->Value();
    SelectPhoneListEntry(index);
  });
  // On a screen with both lists, SetUpCustomList runs later and takes over CurrControl and the
  // wheel.
  s_.CurrControl = pb;
  LinkWheel(*pb, 0);
  pb->SetVisible(true);
}

void ScreenShow::SetUpCustomList() {
  TouchList* cl = s_.CL;
  if (!cl) return;
  Step(kSkinFormShowStep, [&] { cl->MakeTransparent(cl->Bounds().x, cl->Bounds().y); });
  cl->ShowIcons = false;
  s_.CurrControl = cl;
  LinkWheel(*cl, 0);
  cl->SetVisible(true);
}

void ScreenShow::ShowAlbumArt() {
  const auto& radio = app().radio;
  // A reference, so each branch writes the shared path that ShowForm draws right after this call.
  std::string& art = app().values.AlbumArtPath;
  if (radio.RadioIsActive) {
    art = GetRadioArtPath(radio.RadioFreq);
  } else if (radio.XMIsActive) {
    art = XMArtPath(XMCurrentChannel());
  } else if (radio.SRIsActive) {
    art = SRArtPath(SRCurrentChannel());
  } else {
    // Without a player or a playing entry there is no cover.
    art.clear();
    // The path was cleared first, so a search that fails leaves no cover instead of the one shown
    // before.
    Step(kSkinFormShowStep, [&] { art = FindCoverPicture(PlayingPath(), s_.CoverImage, app().shell.winamppath); });
  }
}

void ScreenShow::RefreshScreen() {
  if (auto& update = app().screen.Hooks.UpdateScreen) Step(kSkinFormShowStep, [&] { update(s_); });
}

void SkinForm::ShowForm(platform::Form* Parent, bool SelCurrent) {
  Parts& parts = *parts_;
  // A screen whose load never finished is never shown.
  if (Tag.empty()) {
    UnloadScreen(self_);
    return;
  }
  IDLECount = 0;
  app().screen.IdleFaded = false;
  // Read before the flag is set. The flag goes up before the set-up runs, so a set-up step that
  // fails is not tried again on the next show.
  const bool first = !parts.ShownBefore;
  parts.ShownBefore = true;
  const auto& settings = app().shell;
  ScreenShow show(*this);

  if (first) {
    // Scaling comes first because the later steps take the controls' bounds: the phone and custom
    // lists pass theirs to MakeTransparent.
    show.ScaleControls();
    Step(kSkinFormShowStep, [&] { DoLabels(); });
    if (!settings.disableinternat) Step(kSkinFormShowStep, [&] { ApplyLocaleCharset(*this); });
    // Must be set before ShowAlbumArt, which hands it to the cover search.
    CoverImage = settings.coverfile;
    show.ShowFlashMovies();
  }
  show.ShowWheelAndScrollingText();
  // Called on every show with the first flag passed in, unlike the phone and custom lists, which
  // are set up once.
  if (ShowPL) show.ShowPlayList(first, SelCurrent);
  if (ShowDL && first) show.SetUpBrowserList();
  if (ShowDL && settings.listfollowssong) show.FollowSong();
  if (ShowDL) show.FillSourceLists();
  if (ShowPB && first) show.SetUpPhoneList();
  if (ShowCL && first) show.SetUpCustomList();
  show.ShowAlbumArt();
  Step(kSkinFormShowStep, [&] { DrawInd("albumart", app().values.AlbumArtPath, false); });
  if (first) {
    // Does nothing unless this screen's Tag is already CurScreen, so the caller has to set that
    // before the first show.
    Step(kSkinFormShowStep, [&] { UpdateSliders(); });
    show.RefreshScreen();
  }
  app().player.BrowsePath.clear();

  // Our windows have no owner: a parent form changes nothing about how the
  // screen is shown.
  (void)Parent;
  window_->Show();
  Step(kSkinFormShowStep, [&] { parts.FocusTextboxOnShow(); });
  // Without a runtime there is no clock, and ShowTime keeps its earlier value.
  if (app().runtime) ShowTime = app().runtime->GetClock().Now();
  parts.HoldTicks = 0;
  parts.HoldCommand.clear();
  // On the first show the hook runs twice: once before the window appears and again here, when it
  // is up.
  show.RefreshScreen();
  if (AppName == "MilkDrop") Step(kSkinFormShowStep, [&] { PlaceAppWindow(*this); });
}

bool SkinForm::CheckIfVisable() {
  if (app().screen.ScreenChanging) return false;
  // A hidden window counts as visible and leaves the dimmer alone; only a shown window is tested
  // for being covered.
  if (!window_->Visible()) return true;
  // The window counts as covered when no pixel of it can be seen.
  const bool covered = window_->GetDesktop().IsFullyCovered(windowHandle_);
  // The check has a side effect: a covered window sets the dimmer level to 0, an uncovered one
  // puts the skin's level back. OnDesktop does the same through this call.
  SetDimmerLevel(covered ? 0 : app().skin.dimmerlevel, false);
  return !covered;
}

bool SkinForm::OnDesktop() { return CheckIfVisable(); }

}  // namespace dw
