#pragma once
// A few threads made at the program's start that run short jobs handed to
// them (picture decodes ahead of a screen's load). A thread made later may
// have to wait: making one takes the dynamic loader's lock for thread-local
// storage, which a large library's load (the player's, on its own thread at
// start) holds for most of its time. The first set made is the shared one
// until it is destroyed; without it, callers make their own threads.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dw::platform {

class WorkerThreads {
 public:
  explicit WorkerThreads(int count);
  // Runs the jobs still queued, then ends the threads.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Queues job for the next free thread. False when no thread could be made
  // (the caller runs the job its own way).
  bool Post(std::function<void()> job);
  int Count() const { return static_cast<int>(threads_.size()); }

  // The shared set, or null.
  static WorkerThreads* Shared();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

// Threads for the shared set: the usable cores, at least two and at most four.
int SharedWorkerCount();

}  // namespace dw::platform
