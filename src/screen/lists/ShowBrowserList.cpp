// The browser list: set up by screen name at its first show (folder, file
// types, icons, remembered places), and at every show, with
// `listfollowssong`, moved to the playing file.
#include <optional>
#include <string>

#include "command/CommandState.h"
#include "extensions/PluginManager.h"
#include "playback/playlist/Playlist.h"
#include "screen/ScreenShow.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

constexpr const char* kStep = "ShowForm";
constexpr const char* kPictureTypes = ".jpg,.gif,.bmp,.emf,.ico,.png,.tiff,.wmf,.jpeg";

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// The browser list of the launch and skin screens never begins with the up entry.
// The selected row (the first one after the up entry) stays selected as it
// moves up into the entry's place.
void RemoveUpEntry(TouchList& dl) {
  if (dl.GetItem(0) != "..") return;
  const int32_t selected = dl.Value();
  dl.RemoveItem(0);
  if (selected > 0) dl.SetValue(selected - 1);
}

// Icons on a list shown as rows of pictures, else as the setting says.
bool IconsFor(const TouchList& dl) { return dl.DisplayMode > 0 || app().shell.showicons; }

}  // namespace

void ScreenShow::OpenBrowsePlace(const char* variable, const std::string& defaultFolder) {
  TouchList& dl = *s_.DL;
  const auto& settings = app().shell;
  dl.ShowIcons = settings.showicons;
  dl.ShowDirs = true;
  // A place is a folder and a list position joined by ";"; anything else
  // leaves the list at its default folder.
  const std::string place = settings.Variables.Get(variable).value_or("");
  const size_t semi = place.find(';');
  if (semi != std::string::npos) {
    dl.SetPath(place.substr(0, semi));
    const std::string position = place.substr(semi + 1);
    Step(kStep, [&] {
      auto n = num::StrictNumber(position, settings.DecimalComma);
      auto row = n ? num::ToInt32(*n) : std::nullopt;
      if (!row) throw std::runtime_error("not a list position");
      dl.SetValue(*row);
    });
  } else {
    dl.SetPath(defaultFolder);
  }
  dl.Tag = defaultFolder;
}

void ScreenShow::SetUpBrowserList() {
  TouchList* list = s_.DL;
  if (!list) return;
  TouchList& dl = *list;
  const auto& settings = app().shell;
  const std::string& name = s_.Tag;
  if (dl.FileTypes.empty()) dl.FileTypes = name == "video_browser.skin" ? settings.videofiles : settings.audiofiles;

  if (name == "video_browser.skin") {
    OpenBrowsePlace("videobrowse", settings.videopath);
  } else if (IsOneOf(name, {"audio_browser.skin", "audio_browser1.skin", "search_browser.skin", "settings.skin"})) {
    OpenBrowsePlace("musicbrowse", settings.musicpath);
  } else if (name == "launch.skin") {
    dl.SetPath(settings.launchpath);
    dl.ShowDirs = true;
    RemoveUpEntry(dl);
  } else if (name == "skin_browser.skin") {
    s_.CoverImage = "menu_off.jpg";
    // The folder that holds the skin folder.
    dl.SetPath(FolderOfPath(settings.skinpath));
    dl.ShowDirs = true;
    RemoveUpEntry(dl);
  } else if (name == "mappoint_map_browser.skin") {
    s_.CoverImage = "*.bmp";
    dl.FileTypes = ".ptm";
  } else if (name == "picviewer.skin") {
    dl.FileTypes = kPictureTypes;
    dl.ShowIcons = settings.showicons;
    dl.ShowDirs = true;
    const std::string pics = settings.Variables.Get("picspath").value_or("");
    auto folder = pics.empty() ? std::nullopt : paths::Resolve(paths::MapDrive(pics, settings.drivemap));
    if (folder && paths::FolderExists(*folder)) {
      dl.SetPath(pics);
      dl.Tag = pics;
    }
  } else if (name == "pluginmgr.skin") {
    Step(kStep, [&] { ListPlugins(s_); });
  } else if (text::ToUpper(dl.Tag) == "DEFAULT") {
    auto& player = app().player;
    dl.ShowIcons = IconsFor(dl);
    dl.ShowDirs = true;
    dl.SetPath(player.BrowsePath);
    player.BrowsePath.clear();
    dl.SetValue(player.BrowseValue);
    dl.CenterList();
  } else if (!dl.Tag.empty()) {
    dl.ShowIcons = IconsFor(dl);
    dl.ShowDirs = true;
    dl.SetPath(dl.Tag);
  }

  s_.CurrControl = &dl;
  LinkWheel(dl, dl.Value());
  Step(kStep, [&] { dl.MakeTransparent(dl.Bounds().x, dl.Bounds().y); });
  dl.SetVisible(true);
  if (dl.Value() >= 1) dl.CenterList();
  s_.parts_->FocusIndex = -2;
}

void ScreenShow::FollowSong() {
  TouchList* list = s_.DL;
  if (!list) return;
  TouchList& dl = *list;
  auto& player = app().player;
  if (IsOneOf(s_.Tag, {"launch.skin", "skin_browser.skin", "mappoint_map_browser.skin"}) || !dl.ShowDirs)
    player.BrowsePath.clear();
  if (text::ToUpper(dl.Tag) == "DEFAULT" && !player.BrowsePath.empty()) {
    dl.SetPath(player.BrowsePath);
    dl.SetValue(player.BrowseValue);
    dl.CenterList();
  }
  std::string& target = app().command.OSKTarget;
  Step(kStep, [&] {
    const std::string& playing = PlayingPath();
    const std::string& folder = dl.path();
    if (playing.rfind(folder, 0) != 0 || target == "searchfiles") return;
    const std::string wanted = text::ToLower(playing);
    for (int32_t i = 0; i <= dl.Max(); ++i) {
      if (text::ToLower(folder + dl.GetItem(i)) == wanted) {
        dl.SetValue(i);
        dl.CenterList();
        break;
      }
    }
  });
  target.clear();
  Step(kStep, [&] { s_.DL_Click(dl.Value()); });
}

}  // namespace dw
