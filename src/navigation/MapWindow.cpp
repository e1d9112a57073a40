#include "navigation/MapWindow.h"

#include <algorithm>
#include <string>

#include "navigation/MapControl.h"
#include "navigation/MapScreen.h"
#include "platform/Runtime.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr int kMapWindowStatusRow = 40;
constexpr uint32_t kStatusGreen = 0x00FF00;

// A place in the form design's twips, in pixels.
struct StatusPlace {
  const char* name;
  int left, top, width, height;  // twips
  platform::Alignment align;
  const char* caption;
};

constexpr StatusPlace kStatusLabels[] = {
    {"lblSats", 0, 180, 555, 315, platform::Alignment::Center, "0"},
    {"lblLat", 660, 180, 1155, 375, platform::Alignment::Left, ""},
    {"lblLon", 1920, 180, 1155, 375, platform::Alignment::Left, ""},
    {"lblAlt", 3180, 180, 975, 375, platform::Alignment::Center, ""},
    {"lblSpeed", 4260, 180, 1155, 375, platform::Alignment::Center, ""},
    {"lblCenter", 5520, 180, 435, 375, platform::Alignment::Center, ""},
    {"lblPos", 6060, 180, 1215, 375, platform::Alignment::Center, ""},
    {"lblAddress", 7380, 180, 4515, 375, platform::Alignment::Center, ""},
};

int Px(int twips) { return twips / 15; }

platform::Desktop* MapDesktop() { return app().runtime ? &app().runtime->GetDesktop() : nullptr; }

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
}

}  // namespace

platform::Form* MapWindowForm() {
  platform::Desktop* desktop = MapDesktop();
  const auto handle = app().navigation.frmMPT.Window;
  return desktop && handle ? desktop->Get(handle) : nullptr;
}

void LoadMapWindow() {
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
  form.OnKeyDown = [](int& keyCode, int shift) { MapKeyDown(keyCode, shift); };
  form.OnKeyPress = [](int& keyAscii) {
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
  const int h = std::max(0, f.Height - kMapWindowStatusRow);
  map->SetBounds(0, kMapWindowStatusRow, f.Width, h);
  // An outside map program named by "mapwindow" takes the map area instead.
  const std::string& outside = app().shell.mapwindow;
  if (!outside.empty()) {
    int32_t x = f.Left, y = f.Top + kMapWindowStatusRow, w = f.Width, hh = h;
    appwindows::EmbedAppWindow(outside, x, y, w, hh, form->Handle().id);
  }
}

void RepaintMapWindow() {
  platform::Form* form = MapWindowForm();
  const auto& control = app().navigation.frmMPT.Map;
  if (!form || !control || !app().shell.mapwindow.empty()) return;
  auto* map = form->FindAs<platform::PictureBox>("Map");
  if (!map) return;
  platform::Surface picture;
  control->Paint(picture);
  if (!picture.Empty()) map->SetPicture(std::move(picture));
}

void ShowMapWindowForm() {
  if (platform::Form* form = MapWindowForm()) {
    RepaintMapWindow();
    form->Show(false);
  }
}

void HideMapWindowForm() {
  if (platform::Form* form = MapWindowForm()) form->Hide();
}

void UnloadMapWindow() {
  platform::Desktop* desktop = MapDesktop();
  if (desktop && MapWindowForm()) desktop->Unload(app().navigation.frmMPT.Window);
  app().navigation.frmMPT.Window = {};
}

}  // namespace dw
