// An iPod database from the input: every list with and without refine,
// filters chained as the browser chains them, titles, the search and each
// playlist by name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/ItunesDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dw::ItunesDatabase db;
  db.Load(std::string(reinterpret_cast<const char*>(data), size), "I");
  for (const bool refineFirst : {false, true}) {
    for (int16_t type = 1; type <= 5; ++type) {
      const auto values = db.ListField(type, refineFirst);
      if (!values.empty()) {
        bool refine = refineFirst;
        db.FilterTracks(type, values.back(), refine);
      }
    }
    (void)db.ListPaths("a", refineFirst);
    (void)db.ListPaths("", refineFirst);
    for (int32_t i = -1; i < 4; ++i) {
      try {
        (void)db.FormatTrack(i, "%title% %artist% %album% %genre%");
      } catch (const dw::ItunesReadError&) {
      }
    }
  }
  for (const std::string& name : db.ListPlaylists("")) (void)db.ListPlaylists(name);
  bool refine = false;
  db.FilterTracks(dw::ItunesDatabase::kTrackIds, "1 2 3 4294967295 4294967296", refine);
  db.ClearTrackSet();
  return 0;
}
