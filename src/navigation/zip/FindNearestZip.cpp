#include "navigation/zip/FindNearestZip.h"

#include <memory>
#include <optional>
#include <utility>

#include "navigation/zip/NearestZipSearch.h"
#include "navigation/zip/ZipTable.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {

namespace {

constexpr const char* kZipFileName = "zips.dat";

ZipState& ZipTables() { return app().navigation.zip; }

// Writes the line once for this version of the file.
void ReportZipFileOnce(const platform::FileIdentity& file, const std::string& text) {
  ZipState& z = ZipTables();
  if (z.ReportedFile == file) return;
  z.ReportedFile = file;
  WriteDebugLog(text);
}

void ForgetZipTable() {
  ZipTables().TableFile.reset();
  ZipTables().Table.reset();
}

// The table of the file as it is now: the kept one while the file is
// unchanged, else the file read again; none without a usable file.
std::shared_ptr<const ZipTable> CurrentZipTable() {
  ZipState& z = ZipTables();
  const std::optional<std::string> path = paths::Resolve(kZipFileName, ConfigFolder());
  const std::optional<platform::FileIdentity> file = path ? platform::IdentifyFile(*path) : std::nullopt;
  if (!file) {
    ForgetZipTable();
    return nullptr;
  }
  if (z.Table && z.TableFile == file) return z.Table;
  ForgetZipTable();
  platform::RegularFileRead read = platform::ReadRegularFile(*path, kMaxZipTableBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) {
    if (read.outcome == platform::RegularFileRead::Outcome::Refused)
      ReportZipFileOnce(*file, "WARNING! FindNearestZip: " + *path + " is not read: not an ordinary readable file of at most " +
                            std::to_string(kMaxZipTableBytes >> 20) + " MB");
    return nullptr;
  }
  ++z.TableReads;
  auto table = std::make_shared<const ZipTable>(ParseZipTable(std::move(read.bytes)));
  if (table->badLongitudeLine != 0)
    ReportZipFileOnce(*file, "WARNING! FindNearestZip: " + *path + " line " + std::to_string(table->badLongitudeLine) +
                          ": the longitude is no number; no place is found until the file is mended");
  z.TableFile = file;
  z.Table = table;
  return table;
}

}  // namespace

std::string FindNearestZip(double lat, double lon) {
  // Held here: a table read again by a later search leaves this one whole.
  const std::shared_ptr<const ZipTable> table = CurrentZipTable();
  if (!table) return {};
  const std::optional<size_t> entry = NearestZipEntry(*table, lat, lon);
  if (!entry) return {};
  ZipPlace place = ZipPlaceOf(*table, *entry);
  NavigationLink& current = app().screen.Services.navigation;
  current.currentzip = std::move(place.fieldZip);
  current.currentcity = std::move(place.city);
  current.currentstate = std::move(place.state);
  current.currentcounty = std::move(place.county);
  return place.zip;
}

void InstallNearestZip() {
  app().screen.Services.navigation.FindNearestZip = [](double lat, double lon) { FindNearestZip(lat, lon); };
}

}  // namespace dw
