/*
 * Decodes a batch of pictures ahead of their loads and hands each good result over once. The
 * constructor posts one Job per path to the shared workers, and the Job's locked state lets
 * whichever thread comes first, worker or loader, run it. Live prefetches form a chain from
 * g_innermost through outer_, searched from the inside out. No lock guards that chain, so
 * prefetches must be made, searched and ended on one thread, the last made ending first.
 */
#include "platform/pictures/PicturePrefetch.h"

#include <algorithm>

#include "platform/pictures/PictureWorkers.h"

namespace dw::platform {
namespace {
PicturePrefetch* g_innermost = nullptr;
}  // namespace

void PicturePrefetch::Job::RunIfQueued() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (state != State::Queued) return;
    state = State::Running;
  }
  PictureLoad load = ReadPictureFile(path, mode);
  {
    std::lock_guard<std::mutex> lock(mutex);
    result = std::move(load);
    state = State::Done;
  }
  ended.notify_all();
}

PictureLoad& PicturePrefetch::Job::Result() {
  RunIfQueued();
  std::unique_lock<std::mutex> lock(mutex);
  // Waits for Done alone, so this must not be called on a dropped job, which never gets there.
  ended.wait(lock, [this] { return state == State::Done; });
  return result;
}

PicturePrefetch::PicturePrefetch(const std::vector<std::string>& paths, PictureMode mode)
    : mode_(mode), outer_(g_innermost) {
  g_innermost = this;
  std::vector<std::string> distinct;
  for (const auto& p : paths)
    if (!p.empty() && std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
  if (distinct.size() < 2 || UsableCores() < 2) return;
  PictureWorkers& workers = PictureWorkers::Shared();
  jobs_.reserve(distinct.size());
  for (auto& p : distinct) {
    if (HeldOutside(p)) continue;
    auto job = std::make_shared<Job>(std::move(p), mode);
    jobs_.push_back(job);
    // The queued function shares ownership: a job dropped with its prefetch stays alive until a
    // worker reaches it, finds it no longer Queued and returns.
    workers.Post([job] { job->RunIfQueued(); });
  }
}

// A path an enclosing prefetch decodes in the same mode, not taken yet: the
// load takes that one, so it is not decoded twice.
bool PicturePrefetch::HeldOutside(const std::string& path) const {
  for (const PicturePrefetch* p = outer_; p; p = p->outer_) {
    if (p->mode_ != mode_) continue;
    for (const auto& job : p->jobs_)
      if (!job->taken && job->path == path) return true;
  }
  return false;
}

void PicturePrefetch::Finish() {
  for (auto& job : jobs_) job->Result();
}

PicturePrefetch::~PicturePrefetch() {
  for (auto& job : jobs_) {
    std::unique_lock<std::mutex> lock(job->mutex);
    if (job->state == Job::State::Queued) job->state = Job::State::Dropped;
    job->ended.wait(lock, [&] { return job->state != Job::State::Running; });
  }
  g_innermost = outer_;
}

std::optional<PictureLoad> TakePrefetched(const std::string& path, PictureMode mode) {
  for (PicturePrefetch* p = g_innermost; p; p = p->outer_) {
    if (p->mode_ != mode) continue;
    for (auto& job : p->jobs_) {
      if (job->taken || job->path != path) continue;
      // Marked before the result is looked at, so neither a failed decode nor a moved-out picture
      // is offered again.
      job->taken = true;
      PictureLoad& load = job->Result();
      if (!load.Ok()) return std::nullopt;
      return std::move(load);
    }
  }
  return std::nullopt;
}

}  // namespace dw::platform
