#pragma once
// The ZIP table kept between searches: read once, and again only when the
// file found for it is another one or has changed (size, time, inode).
#include <memory>
#include <optional>

#include "navigation/zip/ZipTable.h"
#include "platform/system/FileIdentity.h"

namespace dw {

struct ZipState {
  // The file the table was read from; none before the first read or while
  // there is no file.
  std::optional<platform::FileIdentity> TableFile;
  std::shared_ptr<const ZipTable> Table;
  // The file last named in the debug log as unusable, so that a search
  // every few seconds writes its line once.
  std::optional<platform::FileIdentity> ReportedFile;
  // How many times the file was read whole (tests and the benchmark).
  int TableReads = 0;
};

}  // namespace dw
