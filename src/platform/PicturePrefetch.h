#pragma once
// Pictures a caller is about to load, decoded side by side on worker
// threads: a screen's full-size layers then cost about one decode on a
// machine with as many cores, not four in a row. LoadPicture takes a
// prefetched result in place of decoding the file again. A worker touches
// only its own bytes and the (atomic) drawing-memory budget; results are
// handed over on the loop's thread alone.
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace dw::platform {

class PicturePrefetch {
 public:
  // Starts decoding each distinct path in `mode` that no enclosing live
  // prefetch decodes already; nothing is started on a machine with one core
  // or for fewer than two paths (no gain there).
  PicturePrefetch(const std::vector<std::string>& paths, PictureMode mode);
  // Waits for decodes not taken and drops them.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Waits until every started decode has ended (results stay to be taken).
  void Finish();

  // How many decodes were started (tests and benchmarks read it).
  std::size_t Started() const { return entries_.size(); }

 private:
  bool HeldOutside(const std::string& path) const;
  friend std::optional<PictureLoad> TakePrefetched(const std::string& path, PictureMode mode);
  struct Entry {
    std::string path;
    std::future<PictureLoad> result;
    bool taken = false;
  };
  PictureMode mode_;
  std::vector<Entry> entries_;
  PicturePrefetch* outer_ = nullptr;  // prefetches nest: a load inside a load
};

// The decoded picture of `path` when a live prefetch started it in `mode`
// and nobody took it yet. A decode that failed is not handed over: the
// caller decodes again, so its error is the one it would have met alone.
std::optional<PictureLoad> TakePrefetched(const std::string& path, PictureMode mode);

}  // namespace dw::platform
