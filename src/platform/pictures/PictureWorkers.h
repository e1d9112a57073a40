#pragma once
// The threads that decode pictures ahead of their loads: started on first
// use and kept for the whole run, since starting a thread costs as much as
// decoding a picture on a busy machine. Jobs run in the order posted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dw::platform {

class PictureWorkers {
 public:
  // The program's workers, one per core this process may run on.
  static PictureWorkers& Shared();

  explicit PictureWorkers(int threads);
  // Lets the running jobs end, drops the others and joins the threads.
  ~PictureWorkers();
  PictureWorkers(const PictureWorkers&) = delete;
  PictureWorkers& operator=(const PictureWorkers&) = delete;

  // Queues job for the next free worker. With no worker (none could be
  // started) the job never runs: a caller that needs its result runs it.
  void Post(std::function<void()> job);

  int Threads() const { return static_cast<int>(threads_.size()); }

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Cores this process may run on (a pinned process counts its own set).
int UsableCores();

}  // namespace dw::platform
