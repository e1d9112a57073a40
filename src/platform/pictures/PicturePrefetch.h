#pragma once
// Pictures a caller is about to load, decoded side by side by the picture
// workers: a screen's full-size layers then cost about one decode on a
// machine with as many cores, not four in a row. LoadPicture takes a
// prefetched result in place of decoding the file again; a picture no
// worker has begun yet is decoded by the caller itself rather than waited
// for. A decode touches only its own bytes and the (atomic) drawing-memory
// budget; results are handed over on the loop's thread alone.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/pictures/Picture.h"

namespace dw::platform {

class PicturePrefetch {
 public:
  // Queues each distinct path for decoding in `mode` that no enclosing live
  // prefetch holds already; nothing is queued on a machine with one core or
  // for fewer than two paths (no gain there).
  PicturePrefetch(const std::vector<std::string>& paths, PictureMode mode);
  // Drops the decodes not begun and waits for those under way.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Returns once every queued decode has ended (results stay to be taken).
  void Finish();

  // How many decodes were queued (tests and benchmarks read it).
  std::size_t Started() const { return jobs_.size(); }

  // One picture's decode, shared with the worker that may run it.
  struct Job {
    Job(std::string p, PictureMode m) : path(std::move(p)), mode(m) {}
    enum class State { Queued, Running, Done, Dropped };
    // Runs the decode unless someone else began it (or it was dropped).
    void RunIfQueued();
    // The result once the decode has ended, decoding here if nobody began.
    PictureLoad& Result();

    const std::string path;
    const PictureMode mode;
    std::mutex mutex;
    std::condition_variable ended;
    State state = State::Queued;
    PictureLoad result;
    bool taken = false;  // the loop's thread alone reads and writes it
  };

 private:
  bool HeldOutside(const std::string& path) const;
  friend std::optional<PictureLoad> TakePrefetched(const std::string& path, PictureMode mode);
  PictureMode mode_;
  std::vector<std::shared_ptr<Job>> jobs_;
  PicturePrefetch* outer_ = nullptr;  // prefetches nest: a load inside a load
};

// The decoded picture of `path` when a live prefetch queued it in `mode`
// and nobody took it yet. A decode that failed is not handed over: the
// caller decodes again, so its error is the one it would have met alone.
std::optional<PictureLoad> TakePrefetched(const std::string& path, PictureMode mode);

}  // namespace dw::platform
