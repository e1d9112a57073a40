/*
 * Builds and drives the window of the map screen. The window is kept only as a handle in the
 * shared frmMPT state, and the functions look the form up afresh through MapWindowForm, so they
 * quietly do nothing without a runtime or before loading. LoadMapWindow has to come first, then
 * PlaceMapWindow gives the form and map area their size. After that the setters write the status
 * row and RepaintMapWindow pulls a picture from the map control. Clicks and keys are passed on to
 * MapTouched, MapKeyDown and MapKeyPress.
 */
#include "navigation/MapWindow.h"

#include <algorithm>
#include <string>

#include "draw/ScrollLabel.h"
#include "navigation/MapControl.h"
#include "navigation/MapScreen.h"
#include "navigation/map/MapTimer.h"
#include "platform/Runtime.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TimerControl.h"
#include "platform/pixels/DeviceContext.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr int kMapWindowStatusRow = 40;
// Green is the middle byte, so the value is the same in RGB and in BGR order.
constexpr uint32_t kStatusGreen = 0x00FF00;
constexpr int kMapTimerMs = 1000;

// A place in the form design's twips, in pixels.
struct StatusPlace {
  const char* name;
  int left, top, width, height;  // twips
  platform::Alignment align;
  const char* caption;
};

// The tallest labels end at 180 + 375 = 555 twips, which is 37 pixels and so inside the 40-pixel
// row. A label added here must end before 7380, where lblAddress begins.
constexpr StatusPlace kStatusLabels[] = {
    {"lblSats", 0, 180, 555, 315, platform::Alignment::Center, "0"},
    {"lblLat", 660, 180, 1155, 375, platform::Alignment::Left, ""},
    {"lblLon", 1920, 180, 1155, 375, platform::Alignment::Left, ""},
    {"lblAlt", 3180, 180, 975, 375, platform::Alignment::Center, ""},
    {"lblSpeed", 4260, 180, 1155, 375, platform::Alignment::Center, ""},
    {"lblCenter", 5520, 180, 435, 375, platform::Alignment::Center, ""},
    {"lblPos", 6060, 180, 1215, 375, platform::Alignment::Center, ""},
};

// Fifteen twips make a pixel and the division drops any remainder: 1155 twips give 77 pixels.
int Px(int twips) { return twips / 15; }

platform::Desktop* MapDesktop() { return app().runtime ? &app().runtime->GetDesktop() : nullptr; }

// The street or the next instruction: a scrolling label, green on the
// black row, running as a marquee when it does not fit.
void AddAddressLabel(platform::Form& form) {
  auto& address = form.Add<ScrollLabel>("lblAddress");
  address.SetBounds(Px(7380), Px(180), Px(4515), Px(375));
  address.Mode = 1;
  address.SetForeColor(kStatusGreen);
  address.SetFontName("Arial");
  address.SetFontSize(12);
  address.SetFontBold(true);
  address.Alignment = 2;
  address.Click = [] { MapTouched(); };
  address.ParentMouseDown = [](int, int, float, float) { MapTouched(); };
  // SetMapAddress stores its text even while there is no window, so a newly built label starts
  // with the latest address.
  address.SetCaption(app().navigation.frmMPT.AddressCaption);
  address.SetVisible(true);
}

// The label keeps a copy of the row beneath it as its background: taken
// again whenever the window is laid out, from the black form.
void KeepAddressBackground(platform::Form& form) {
  auto* address = form.FindAs<ScrollLabel>("lblAddress");
  if (!address) return;
  // The form is cleared before its picture is copied, so that earlier drawing does not end up in
  // the label's background. The label's bounds must already be set, because they choose the spot
  // that is copied.
  form.Cls();
  platform::DeviceContext row(form.Picture());
  address->MakeTransparent(address->Bounds().x, address->Bounds().y, row.Handle());
}

void AddStatusRow(platform::Form& form) {
  auto& valid = form.Add<platform::Shape>("shpValid");
  valid.SetBounds(Px(0), Px(60), Px(555), Px(495));
  valid.SetKind(platform::ShapeKind::Circle);
  valid.SetFillSolid(true);
  valid.SetFillColour(255);  // red until the fix is valid
  valid.SetVisible(true);
  for (const StatusPlace& p : kStatusLabels) {
    auto& label = form.Add<platform::Label>(p.name);
    label.SetBounds(Px(p.left), Px(p.top), Px(p.width), Px(p.height));
    platform::FontSpec font;
    font.name = "Arial";
    font.size = 12;
    font.bold = true;
    label.SetFont(font);
    label.SetTransparentBack(true);
    // The satellites stand in black on the green or red circle.
    label.SetForeColour(std::string_view(p.name) == "lblSats" ? 0 : kStatusGreen);
    label.SetAlign(p.align);
    label.SetCaption(p.caption);
    label.SetVisible(true);
    label.OnClick = [] { MapTouched(); };
  }
  AddAddressLabel(form);
}

}  // namespace

// Call this anew instead of keeping the pointer: UnloadMapWindow destroys the form and clears the
// handle, after which the answer is null.
platform::Form* MapWindowForm() {
  platform::Desktop* desktop = MapDesktop();
  const auto handle = app().navigation.frmMPT.Window;
  return desktop && handle ? desktop->Get(handle) : nullptr;
}

void LoadMapWindow() {
  // A second call while the form exists changes nothing, so controls and handlers are not added
  // twice.
  if (MapWindowForm()) return;
  platform::Desktop* desktop = MapDesktop();
  if (!desktop) return;
  platform::Form& form = desktop->CreateForm("frmMPT", "MapPoint");
  app().navigation.frmMPT.Window = form.Handle();
  form.SetBackColour(0);
  AddStatusRow(form);
  auto& map = form.Add<platform::PictureBox>("Map");
  map.SetBackColour(0);
  map.SetVisible(true);
  map.OnMouseDown = [](int, int, float, float) { MapTouched(); };
  map.OnDblClick = [] { MapTouched(); };
  form.OnMouseDown = [](int, int, float, float) { MapTouched(); };
  form.OnDblClick = [] { MapTouched(); };
  auto& timer = form.Add<platform::TimerControl>("TimerUpdate");
  timer.SetInterval(kMapTimerMs);
  // The timer stays off until SetMapTimer(true), so loading alone starts no updates.
  timer.SetEnabled(false);
  timer.SetOnTimer([] { MapTimerUpdate(); });
  form.OnKeyDown = [](int& keyCode, int shift) { MapKeyDown(keyCode, shift); };
  form.OnKeyPress = [](int& keyAscii) {
    // A negative code is dropped, since the cast to the unsigned char32_t would turn -1 into
    // 0xFFFFFFFF.
    if (keyAscii >= 0) MapKeyPress(static_cast<char32_t>(keyAscii));
  };
}

void PlaceMapWindow() {
  platform::Form* form = MapWindowForm();
  if (!form) return;
  const MapForm& f = app().navigation.frmMPT;
  form->SetBounds(f.Left, f.Top, f.Width, f.Height);
  auto* map = form->FindAs<platform::PictureBox>("Map");
  if (!map) return;
  // A form lower than the status row gives a map of height 0 rather than a negative one: 480
  // leaves 440, while 30 leaves 0.
  const int h = std::max(0, f.Height - kMapWindowStatusRow);
  map->SetBounds(0, kMapWindowStatusRow, f.Width, h);
  KeepAddressBackground(*form);
  // An outside map program named by "mapwindow" takes the map area instead.
  const std::string& outside = app().shell.mapwindow;
  if (!outside.empty()) {
    // The outside window gets its place in the same coordinates as the form, unlike the picture
    // box above, which is placed from the form's own corner. A form at 100, 50 puts it at 100, 90.
    int32_t x = f.Left, y = f.Top + kMapWindowStatusRow, w = f.Width, hh = h;
    appwindows::EmbedAppWindow(outside, x, y, w, hh, form->Handle().id);
  }
}

void RepaintMapWindow() {
  platform::Form* form = MapWindowForm();
  const auto& control = app().navigation.frmMPT.Map;
  // With an outside map program configured, the control's picture is not drawn, because that
  // program's window occupies the map area.
  if (!form || !control || !app().shell.mapwindow.empty()) return;
  auto* map = form->FindAs<platform::PictureBox>("Map");
  if (!map) return;
  platform::Surface picture;
  control->Paint(picture);
  // An empty picture is ignored, so the map area keeps the last one it was given.
  if (!picture.Empty()) map->SetPicture(std::move(picture));
}

void ShowMapWindowForm() {
  if (platform::Form* form = MapWindowForm()) {
    // Painting comes before showing, so the form appears with the present map instead of the one
    // from before it was hidden.
    RepaintMapWindow();
    form->Show(false);
  }
}

void HideMapWindowForm() {
  if (platform::Form* form = MapWindowForm()) form->Hide();
}

void SetMapTimer(bool on) {
  platform::Form* form = MapWindowForm();
  if (!form) return;
  if (auto* timer = form->FindAs<platform::TimerControl>("TimerUpdate")) timer->SetEnabled(on);
}

bool MapTimerOn() {
  platform::Form* form = MapWindowForm();
  auto* timer = form ? form->FindAs<platform::TimerControl>("TimerUpdate") : nullptr;
  return timer && timer->Enabled();
}

// Reaches plain labels only, and a name that matches none is ignored. The address is a ScrollLabel
// and is written through SetMapAddress.
void SetMapStatusText(const char* label, const std::string& text) {
  platform::Form* form = MapWindowForm();
  if (!form) return;
  if (auto* plain = form->FindAs<platform::Label>(label)) {
    if (plain->Caption() != text) plain->SetCaption(text);
  }
}

// An empty answer may mean an empty caption, an unknown label or no window at all.
std::string MapStatusText(const char* label) {
  platform::Form* form = MapWindowForm();
  auto* plain = form ? form->FindAs<platform::Label>(label) : nullptr;
  return plain ? plain->Caption() : std::string();
}

void SetMapValidColour(uint32_t colour) {
  platform::Form* form = MapWindowForm();
  if (!form) return;
  if (auto* valid = form->FindAs<platform::Shape>("shpValid")) valid->SetFillColour(colour);
}

void SetMapAddress(const std::string& text) {
  // The text is stored before the window is looked up, so it is kept even when there is no label
  // to show it.
  app().navigation.frmMPT.AddressCaption = text;
  platform::Form* form = MapWindowForm();
  if (!form) return;
  if (auto* address = form->FindAs<ScrollLabel>("lblAddress")) address->SetCaption(text);
}

void UnloadMapWindow() {
  platform::Desktop* desktop = MapDesktop();
  // Unloading needs the handle, so it is cleared only afterwards. Once it is cleared,
  // LoadMapWindow can build a new form.
  if (desktop && MapWindowForm()) desktop->Unload(app().navigation.frmMPT.Window);
  app().navigation.frmMPT.Window = {};
}

}  // namespace dw
