// The media library's two files from one input (main.dat, a line "%%", then
// main.idx; without that line there is no main.idx): loaded, then every
// query with and without refine, filters chained as the browser chains them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "media/LibraryDatabase.h"

namespace {

constexpr std::string_view kLibraryFileSplit = "\n%%\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(kLibraryFileSplit);
  std::optional<std::string> idx;
  std::string dat(input.substr(0, split));
  if (split != std::string_view::npos) idx = std::string(input.substr(split + kLibraryFileSplit.size()));
  dw::LibraryDatabase db;
  db.Load(std::move(dat), idx);
  for (const bool refineFirst : {false, true}) {
    bool refine = refineFirst;
    db.FilterRecords("genre", "Rock", refine);
    for (const char* column : {"filename", "title", "artist", "album", "genre", "trackno", ""}) {
      const auto values = db.ListValues(column, refineFirst);
      // Each value narrows as the browser's next level would.
      if (!values.empty()) {
        bool again = true;
        db.FilterRecords(column, values.back(), again);
      }
    }
    refine = refineFirst;
    (void)db.SearchRecords("a", refine);
    refine = refineFirst;
    (void)db.SearchRecords("", refine);
    for (int32_t i = -1; i < 4; ++i) {
      try {
        (void)db.FormatRecordTitle(i, "%title% %artist% %album% %genre% %tracknumber%");
      } catch (const dw::LibraryRecordError&) {
      }
    }
    db.ClearFilter();
  }
  return 0;
}
