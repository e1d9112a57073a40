#pragma once
// The player adapter's own play list: the entries in order, each a path and
// the title an M3U list gave it, and the selected entry (the cursor).
// Adding expands M3U lists and folders into their files; the list's text is
// what the player's play list file holds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dw {

struct PlayerListEntry {
  std::string path;
  std::string title;  // "" when none was given
  bool operator==(const PlayerListEntry&) const = default;
};

class PlayerList {
 public:
  // Where the adding rules report a refused or cut-short item ("WARNING! ...").
  using Warn = std::function<void(const std::string&)>;
  // Lists naming lists are followed this many levels deep.
  static constexpr int kMaxListDepth = 8;

  const std::vector<PlayerListEntry>& Entries() const { return entries_; }
  int32_t Length() const { return static_cast<int32_t>(entries_.size()); }
  bool Has(int64_t index) const { return index >= 0 && index < static_cast<int64_t>(entries_.size()); }
  // The selected entry; 0 for an empty list.
  int32_t Cursor() const { return cursor_; }
  // The entry the player stands at, as callers see it: -1 for an empty
  // list, so that the first entry played after start-up or after the list
  // was emptied reads as a new song.
  int32_t Position() const { return entries_.empty() ? -1 : cursor_; }
  // Selects index; an index outside the list is ignored (answers false).
  bool Select(int64_t index);
  // The nearest valid index (0 for an empty list).
  int32_t Nearest(int64_t index) const;

  // Adds a file, an M3U list (its entries, titles kept) or a folder (its own
  // files whose extension is in audioExtensions, e.g. ".MP3,.WAV", in
  // case-insensitive name order; no sub-folders). A path holding CR or LF
  // is refused. A missing file is added as it stands; playing skips it.
  void Add(const std::string& path, const std::string& audioExtensions, const Warn& warn);
  // Adds each path as Add does, in order; a folder named by many of them is
  // read once for all (a folder's 20,000 songs cost one reading of it).
  void AddAll(const std::vector<std::string>& paths, const std::string& audioExtensions, const Warn& warn);
  // Whether a file name is one the player takes from a folder: not a list
  // file, its extension in audioExtensions.
  static bool IsAudioFileName(const std::string& name, const std::string& audioExtensions);
  // Whether adding the folder would add anything: an ordinary file of its
  // own with such a name.
  static bool FolderHoldsAudio(const std::string& folder, const std::string& audioExtensions);
  // Removes entry index; the cursor keeps pointing at the same entry when
  // an earlier one goes, and stays inside the list.
  bool Remove(int64_t index);
  void Clear();

  // "#EXTM3U", then per entry "#EXTINF:0,<title>" when it has one and its
  // path; CR LF line ends.
  std::string M3UText() const;

 private:
  // What one Add carries down nested lists: the lists open, the folders
  // already read.
  struct Adding;
  // True when path added one file entry (not a list's or folder's).
  bool AddPath(const std::string& path, const std::string& audioExtensions, const Warn& warn, Adding& adding);
  void AddList(const std::string& file, const std::string& audioExtensions, const Warn& warn, Adding& adding);
  void AddFolder(const std::string& folder, const std::string& audioExtensions);

  std::vector<PlayerListEntry> entries_;
  int32_t cursor_ = 0;
};

}  // namespace dw
