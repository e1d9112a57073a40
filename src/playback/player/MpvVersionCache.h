#pragma once
// mpv's version text, kept from the last run beside the identity of the
// library file it came from. The start-up logs the version before the
// first screen; reading it from mpv would load the library (over two hundred
// files) first. A later start whose library file has not changed (the same
// loader name leading to the same real file, size, time and inode) answers
// from the file at once; any other start asks mpv.
//
// The file holds "key=value" lines: link, path, size, mtime, inode, device,
// version. A file that is damaged, cut short or not ours answers nothing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/FileIdentity.h"

namespace dw {

// mpv's version text as the library file holds it ("mpv 0.35.1"), read
// without loading the library: what a first start logs. nullopt when the
// bytes hold no such text (not libmpv, or a build that words it otherwise).
std::optional<std::string> MpvVersionInLibraryBytes(std::string_view bytes);

class MpvVersionCache {
 public:
  explicit MpvVersionCache(std::string file) : file_(std::move(file)) {}

  // The version kept for the library the loader name link leads to now;
  // nullopt when the file holds none, or one for another file.
  std::optional<std::string> Lookup() const;

  // Keeps version for the library loaded through link (as the loader names
  // it). Written only when it differs from what is kept; false, with the
  // reason in *error, when it cannot be written or a text holds a line end.
  bool Store(const std::string& link, const std::string& version, std::string* error = nullptr) const;

 private:
  struct Entry {
    std::string link;
    platform::FileIdentity identity;
    std::string version;
  };
  std::optional<Entry> Read() const;

  std::string file_;
};

}  // namespace dw
