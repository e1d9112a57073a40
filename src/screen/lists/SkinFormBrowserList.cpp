// The browser list's events: a tap on a row raises the file or folder event
// and previews the row (its text file in the scrolling label, its cover
// picture), a double tap opens it or hands it to "select" or "launch", and
// a scroll fills in the titles of the file rows in view. Every step is
// guarded; nothing is logged.
#include <string>
#include <string_view>

#include "draw/ScrollLabel.h"
#include "screen/lists/BrowserPreview.h"
#include "screen/lists/ListEventSteps.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// Screens whose browser list picks skins, programs or maps: a tap on them
// raises no file or folder event.
bool PicksWithoutEvents(const std::string& tag) {
  return tag == "launch.skin" || tag == "skin_browser.skin" || tag == "mappoint_map_browser.skin";
}

// Row types that never get a title from a file: folders, shortcuts and the
// categories of the media library and the iPod. An empty type (an empty
// row) counts among them.
constexpr std::string_view kUntitledTypes = "DIR,BRW,DBE,DBG,DBA,DBL,IPL,IPG,IPA,IPP";

// The scrolling label shows the text file that describes the tapped row;
// its Tag keeps the file's path so that a second tap reads nothing.
void PreviewText(dw::ScrollLabel& label, const std::string& folder, const std::string& row) {
  const std::string found = FindPreviewText(folder, row, app().shell.albumart);
  if (found.empty()) {
    label.SetCaption("");
    label.Tag.clear();
    return;
  }
  if (found == label.Tag) return;
  auto text = ReadPreviewText(found);
  if (!text) throw std::runtime_error("the preview file cannot be read");
  label.Tag = found;
  label.SetCaption(std::move(*text));
}

}  // namespace

void SkinForm::DL_MouseDown(int /*Index*/) {
  ListEventSteps steps(*this, "DL_MouseDown");
  steps.Idle("DL_MouseDown");
  if (!DL || PicksWithoutEvents(Tag)) return;
  // The event follows the selected row, not the row the finger went down on.
  if (DL->GetType(DL->Value()) == "SNG") {
    steps.Raise("ONFILECLICK");
    return;
  }
  steps.Raise("ONDIRCLICK");
  if (Tag == "pluginmgr.skin") {
    steps.Do([&] {
      auto& variables = app().shell.Variables;
      variables.Remove("dlpluginname");
      variables.Set("dlpluginname", DL->Text());
    });
  }
}

void SkinForm::DL_Click(int Index) {
  ListEventSteps steps(*this, "DL_Click");
  steps.Idle("DL_Click");
  if (!DL) return;
  TouchList& dl = *DL;
  steps.LinkWheel(dl);
  steps.ProgramInFront();
  const bool isRow = IsRowOf(&dl, Index);
  auto& values = app().values;
  if (Tag == "picviewer.skin" && isRow)
    steps.Do([&] { values.PicturePath = RowPath(dl.path(), dl.GetItem(Index)); });
  std::string folder = dl.path();
  if (!dl.ShowDirs && Tag != "mappoint_map_browser.skin") return;

  const std::string type = isRow ? dl.GetType(Index) : std::string();
  if (type.starts_with("DB")) {
    // A media library row: only a song has a folder to look in.
    if (type != "DBL") {
      values.CoverArtPath.clear();
      return;
    }
    folder = FolderOfPath(paths::MapDrive(dl.Text(), app().shell.drivemap));
  }

  dw::ScrollLabel* label = ScrollLabels.empty() ? nullptr : ScrollLabels.front();
  if (label && label->Visible()) steps.Do([&] { PreviewText(*label, folder, dl.Text()); });

  if (folder.empty()) return;
  steps.Do([&] {
    values.CoverArtPath = FindBrowserCover({dl.path(), folder, dl.Text(), type == "DIR", CoverImage});
  });
}

void SkinForm::DL_DBLClick(int /*Index*/) {
  ListEventSteps steps(*this, "DL_DBLClick");
  steps.Idle("DL_DBLClick");
  steps.ProgramInFront();
  if (!DL || !DL->ShowDirs) return;
  const std::string& current = app().screen.CurScreen;
  if (current == "skin_browser.skin") {
    steps.Raise("select");
    return;
  }
  if (current == "launch.skin") {
    steps.Raise("launch");
    return;
  }
  // A row that opens nothing (a song, a program) is for "select" to use.
  steps.Do([&] {
    if (!DL->GoIn()) steps.Raise("select");
  });
  steps.LinkWheel(*DL);
}

// Titles are read only for the file rows in view and only once: a title
// found becomes the row's display text, which keeps it from a second look-up.
void SkinForm::DL_Scrolled() {
  ListEventSteps steps(*this, "DL_Scrolled");
  steps.Idle("DL_Scrolled");
  const auto& settings = app().shell;
  if (settings.useid3 < 1 || !DL) return;
  TouchList& dl = *DL;
  const int32_t last = LastRowInView(dl);
  for (int32_t i = dl.TopLine(); i <= last; ++i) {
    if (dl.HasDesc(i) || kUntitledTypes.find(dl.GetType(i)) != std::string_view::npos) continue;
    bool replaced = false;
    steps.Do([&] {
      const std::string value = dl.GetItem(i);
      const std::string title =
          MediaTitle(RowPath(dl.path(), value), settings.showid3browse, settings.id3browseformat, dl.ShowExt);
      // A file without a title keeps showing its name.
      if (title.empty()) return;
      dl.SetItem(i, value + "\n" + title, "SNG");
      replaced = true;
    });
    if (replaced && settings.lazytag) break;
  }
}

}  // namespace dw
