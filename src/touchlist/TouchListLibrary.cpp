// The media library's and the iPod's categories in a browser list: the entry
// points at the music root, the genre, artist, album and playlist lists they
// open, and the songs of the selection the user narrowed down to.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "media/ItunesFiles.h"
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

// A category: its entry point's name, the list's source (1 the library, 2
// the iPod, 3 the iPod's playlists), the library column or iPod text type it
// lists and the type of the rows it makes.
struct LibraryCategory {
  std::string_view name;
  int16_t source;
  const char* column;
  int16_t ipodField;
  std::string_view rowType;
};
constexpr std::array<LibraryCategory, 7> kLibraryCategories{{
    {"-- Genres --", 1, "genre", 0, "DBG"},
    {"-- Artists --", 1, "artist", 0, "DBA"},
    {"-- Albums --", 1, "album", 0, "DBL"},
    {"-- iPod Genres --", 2, nullptr, ItunesDatabase::kGenre, "IPG"},
    {"-- iPod Artists --", 2, nullptr, ItunesDatabase::kArtist, "IPA"},
    {"-- iPod Albums --", 2, nullptr, ItunesDatabase::kAlbum, "IPL"},
    {"-- iPod Playlists --", 3, nullptr, 0, "IPP"},
}};
constexpr size_t kFirstIpodCategory = 3;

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

// The iPod's filter on one text type, the same way.
void FilterIpodField(int16_t field, const std::string& value, bool fallBack) {
  ItunesDatabase& db = app().library.iPod;
  bool refine = true;
  int32_t kept = 0;
  Step(kLibraryStep, [&] { kept = db.FilterTracks(field, value, refine); });
  if (kept == 0 && fallBack) {
    refine = false;
    Step(kLibraryStep, [&] { db.FilterTracks(field, value, refine); });
  }
}

// The name of a song's file, after the last separator of its path (an
// iPod's paths are separated by ":").
std::string SongFileName(std::string_view path) {
  const size_t cut = path.find_last_of("/\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// A song row's text, never blank: the format filled in, where a song without
// a title has its file's name as its title; a text of blanks and dashes only
// (the format names only what the song lacks) is the file's name alone.
std::string SongRowText(const std::string& fileName, const std::string& filled) {
  return filled.find_first_not_of(" \t-") != std::string::npos ? filled : fileName;
}

// The rows a list of songs shows when nothing was found.
size_t ShownRows(const std::vector<std::string>& items) {
  return items.size() == 1 && items.front().empty() ? 0 : items.size();
}

}  // namespace

void TouchList::AddLibraryEntries() {
  if (path_ != FolderText(app().shell.musicpath)) return;
  const auto addCategories = [this](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      items_.push_back("DBE" + std::string(kLibraryCategories[i].name));
      ++DirCount;
    }
  };
  if (app().library.NDE.NDERecordCount > 2) {
    ReloadLibraryWhenChanged();
    addCategories(0, kFirstIpodCategory);
  }
  // An iPod whose database cannot be found (or whose folder cannot be read)
  // counts as not attached.
  if (!app().shell.ipoddrive.empty() && ItunesDBFile()) {
    ReloadIpodWhenChanged();
    addCategories(kFirstIpodCategory, kLibraryCategories.size());
  }
}

void TouchList::ReloadLibraryWhenChanged() {
  const auto modified = LibraryIndexTime();
  if (modified && *modified == LastLibraryDate) return;
  Step("LoadLibraryDB", [] { LoadLibraryDB(); });
  if (modified) LastLibraryDate = *modified;
}

void TouchList::ReloadIpodWhenChanged() {
  const auto modified = ItunesDBTime();
  if (modified && *modified == LastIpodDate) return;
  Step("LoadItunesDB", [] { LoadItunesDB(); });
  if (modified) LastIpodDate = *modified;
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
      // The heading names the category list until a value in it is entered.
      UpText = value;
      View.SlideDir = 1;
      FillFromLibrary(value, false);
      Step(kLibraryStep, [] { app().library.NDE.ClearFilter(); });
      Step(kLibraryStep, [] { app().library.iPod.ClearTrackSet(); });
      return true;
    }
    if (parts.type == "DBG" || parts.type == "DBA") {
      const bool genre = parts.type == "DBG";
      path_.clear();
      FilterLibraryColumn(genre ? "genre" : "artist", value, true);
      View.SlideDir = 1;
      FillFromLibrary(genre ? "-- Artists --" : "-- Albums --", true);
      UpText = value;
      const size_t rows = ShownRows(items_);
      if (rows > kFewRowsToDescend || rows == 0) return true;
      continue;
    }
    if (parts.type == "IPG" || parts.type == "IPA") {
      const bool genre = parts.type == "IPG";
      path_.clear();
      FilterIpodField(genre ? ItunesDatabase::kGenre : ItunesDatabase::kArtist, value, true);
      View.SlideDir = 1;
      FillFromLibrary(genre ? "-- iPod Artists --" : "-- iPod Albums --", true);
      UpText = value;
      const size_t rows = ShownRows(items_);
      if (rows > kFewRowsToDescend || rows == 0) return true;
      continue;
    }
    if (parts.type == "IPL") {
      path_.clear();
      if (value != kAllAlbumsRow) {
        FilterIpodField(ItunesDatabase::kAlbum, value, false);
        UpText = value;
      }
      View.SlideDir = 1;
      FillFromLibrary("", true);
      return true;
    }
    if (parts.type == "IPP") {
      // The whole text after the type names the playlist.
      const std::string name = item.substr(parts.type.size());
      path_.clear();
      UpText = name;
      View.SlideDir = 1;
      FillFromLibrary(name, false);
      return true;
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
    // A song row of a level ends here (the screen plays it).
    return level > 0;
  }
  return true;
}

void TouchList::FillFromLibrary(const std::string& text, bool refine) {
  LibraryDatabase& db = app().library.NDE;
  ItunesDatabase& ipod = app().library.iPod;
  items_.clear();
  std::vector<std::string> entries;
  std::string_view rowType = "SNG";
  const LibraryCategory* category = FindLibraryCategory(text);
  if (category) {
    Source = category->source;
    rowType = category->rowType;
    Step(kLibraryStep, [&] {
      if (category->source == 1) entries = db.ListValues(category->column, refine);
      else if (category->source == 2) entries = ipod.ListField(category->ipodField, refine);
      else entries = ipod.ListPlaylists("");
    });
  } else if (Source == 1) {
    Step(kLibraryStep, [&] { entries = db.ListValues("filename", true); });
  } else if (Source == 2) {
    Step(kLibraryStep, [&] { entries = ipod.ListField(ItunesDatabase::kLocation, true); });
  } else if (Source == 3) {
    // The playlist's tracks are now the iPod's current set.
    Step(kLibraryStep, [&] { entries = ipod.ListPlaylists(text); });
    Source = 2;
  }
  const std::string format = app().shell.id3browseformat.empty() ? std::string("%title%") : app().shell.id3browseformat;
  items_.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string row = std::string(rowType) + entries[i];
    if (!category) {
      // A song whose title cannot be made keeps its row without one.
      std::string title;
      const auto index = static_cast<int32_t>(i);
      const std::string name = SongFileName(entries[i]);
      if (Step(kLibraryStep, [&] {
            title = Source == 1 ? db.FormatRecordTitle(index, format, name) : ipod.FormatTrack(index, format, name);
          }))
        row += "\n" + SongRowText(name, title);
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
