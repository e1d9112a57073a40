// The media library's categories in a browser list: the entry points at the
// music root, the genre, artist and album lists they open, and the songs of
// the selection the user narrowed down to.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "media/LibraryFiles.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Step.h"
#include "touchlist/DiskNames.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kLibraryStep = "TouchList library";
constexpr std::string_view kAllAlbumsRow = "-- All Albums --";

// A library category: its entry point's name, the column it lists and the
// type of the rows it makes.
struct LibraryCategory {
  std::string_view name;
  const char* column;
  std::string_view rowType;
};
constexpr std::array<LibraryCategory, 3> kLibraryCategories{{
    {"-- Genres --", "genre", "DBG"},
    {"-- Artists --", "artist", "DBA"},
    {"-- Albums --", "album", "DBL"},
}};

const LibraryCategory* FindLibraryCategory(std::string_view name) {
  for (const LibraryCategory& c : kLibraryCategories)
    if (c.name == name) return &c;
  return nullptr;
}

// A level opens the next one by itself when it shows two rows or fewer.
constexpr size_t kFewRowsToDescend = 2;

// The media library's filter on one column: within the selection first,
// and over every record when that keeps nothing.
void FilterLibraryColumn(const char* column, const std::string& value, bool fallBack) {
  LibraryDatabase& db = app().library.NDE;
  bool refine = true;
  int32_t kept = 0;
  Step(kLibraryStep, [&] { kept = db.FilterRecords(column, value, refine); });
  if (kept == 0 && fallBack) {
    refine = false;
    Step(kLibraryStep, [&] { db.FilterRecords(column, value, refine); });
  }
}

}  // namespace

void TouchList::AddLibraryEntries() {
  if (path_ != FolderText(app().shell.musicpath)) return;
  if (app().library.NDE.NDERecordCount <= 2) return;
  ReloadLibraryWhenChanged();
  for (const LibraryCategory& c : kLibraryCategories) {
    items_.push_back("DBE" + std::string(c.name));
    ++DirCount;
  }
}

void TouchList::ReloadLibraryWhenChanged() {
  const auto modified = LibraryIndexTime();
  if (modified && *modified == LastLibraryDate) return;
  Step("LoadLibraryDB", [] { LoadLibraryDB(); });
  if (modified) LastLibraryDate = *modified;
}

bool TouchList::OpenLibraryCategory() {
  // Each pass opens the selected row; a level with few rows selects its
  // first and goes on, at most genre, artist, album.
  for (int level = 0; level < 4; ++level) {
    const std::string* selected = ItemAt(value_);
    if (!selected) return level > 0;
    const std::string item = *selected;
    const ItemParts parts = SplitItem(item);
    const std::string value(parts.value);
    if (parts.type == "DBE") {
      path_.clear();
      View.SlideDir = 1;
      FillFromLibrary(value, false);
      Step(kLibraryStep, [] { app().library.NDE.ClearFilter(); });
      return true;
    }
    if (parts.type == "DBG" || parts.type == "DBA") {
      const bool genre = parts.type == "DBG";
      path_.clear();
      FilterLibraryColumn(genre ? "genre" : "artist", value, true);
      View.SlideDir = 1;
      FillFromLibrary(genre ? "-- Artists --" : "-- Albums --", true);
      UpText = value;
      const size_t rows = items_.size() == 1 && items_.front().empty() ? 0 : items_.size();
      if (rows > kFewRowsToDescend || rows == 0) return true;
      continue;
    }
    if (parts.type == "DBL") {
      const std::string album(parts.hasDesc ? parts.desc : parts.value);
      path_.clear();
      if (album != kAllAlbumsRow) {
        FilterLibraryColumn("album", album, false);
        UpText = album;
      }
      View.SlideDir = 1;
      FillFromLibrary("", true);
      return true;
    }
    // The iPod's categories come with its database reader; a song row of a
    // level ends here (the screen plays it).
    return level > 0;
  }
  return true;
}

void TouchList::FillFromLibrary(const std::string& text, bool refine) {
  LibraryDatabase& db = app().library.NDE;
  items_.clear();
  std::vector<std::string> entries;
  std::string_view rowType = "SNG";
  const LibraryCategory* category = FindLibraryCategory(text);
  if (category) {
    Source = 1;
    rowType = category->rowType;
    Step(kLibraryStep, [&] { entries = db.ListValues(category->column, refine); });
  } else if (Source == 1) {
    Step(kLibraryStep, [&] { entries = db.ListValues("filename", true); });
  }
  const std::string& format = app().shell.id3browseformat;
  items_.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string row = std::string(rowType) + entries[i];
    if (!category) {
      // A song whose title cannot be made keeps its row without one.
      std::string title;
      if (Step(kLibraryStep, [&] { title = db.FormatRecordTitle(static_cast<int32_t>(i), format); }))
        row += "\n" + title;
    }
    items_.push_back(std::move(row));
  }
  DirCount = category ? static_cast<int32_t>(entries.size()) : 0;
  if (!FastMode()) {
    UnhighlightRow();
    View.SelRow = -1;
    View.TopIndex = 0;
  }
  value_ = 0;
  if (category) QuickSortStrings(items_, rowType == "DBL");
  if (items_.empty()) items_ = {""};
  ListChanged = true;
  if (FastMode()) DrawList(0);
  else RefreshLabels();
  QueueEvent("CLCK0");
  QueueEvent("SCRL");
}

}  // namespace dw
