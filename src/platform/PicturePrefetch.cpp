#include "platform/PicturePrefetch.h"

#include <algorithm>
#include <sched.h>

#include <memory>
#include <thread>

#include "platform/WorkerThreads.h"

namespace dw::platform {
namespace {
PicturePrefetch* g_innermost = nullptr;

// Cores this process may run on (a pinned process counts its own set).
int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}
}  // namespace

PicturePrefetch::PicturePrefetch(const std::vector<std::string>& paths, PictureMode mode)
    : mode_(mode), outer_(g_innermost) {
  g_innermost = this;
  std::vector<std::string> distinct;
  for (const auto& p : paths)
    if (!p.empty() && std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
  if (distinct.size() < 2 || UsableCores() < 2) return;
  entries_.reserve(distinct.size());
  for (auto& p : distinct) {
    if (HeldOutside(p)) continue;
    Entry e;
    e.path = p;
    auto read = [path = p, mode] { return ReadPictureFile(path, mode); };
    // The program's own threads when it has them, else a thread each.
    auto decode = std::make_shared<std::packaged_task<PictureLoad()>>(read);
    e.result = decode->get_future();
    WorkerThreads* workers = WorkerThreads::Shared();
    if (!workers || !workers->Post([decode] { (*decode)(); })) {
      try {
        e.result = std::async(std::launch::async, read);
      } catch (const std::system_error&) {
        break;  // no thread to be had: the rest load in turn as before
      }
    }
    entries_.push_back(std::move(e));
  }
}

// A path an enclosing prefetch decodes in the same mode, not taken yet: the
// load takes that one, so it is not decoded twice.
bool PicturePrefetch::HeldOutside(const std::string& path) const {
  for (const PicturePrefetch* p = outer_; p; p = p->outer_) {
    if (p->mode_ != mode_) continue;
    for (const auto& e : p->entries_)
      if (!e.taken && e.path == path) return true;
  }
  return false;
}

void PicturePrefetch::Finish() {
  for (auto& e : entries_)
    if (e.result.valid()) e.result.wait();
}

PicturePrefetch::~PicturePrefetch() {
  Finish();
  g_innermost = outer_;
}

std::optional<PictureLoad> TakePrefetched(const std::string& path, PictureMode mode) {
  for (PicturePrefetch* p = g_innermost; p; p = p->outer_) {
    if (p->mode_ != mode) continue;
    for (auto& e : p->entries_) {
      if (e.taken || e.path != path || !e.result.valid()) continue;
      e.taken = true;
      PictureLoad load = e.result.get();
      if (!load.Ok()) return std::nullopt;
      return load;
    }
  }
  return std::nullopt;
}

}  // namespace dw::platform
