#pragma once
// A FIFO with no writer, put where a reader expects a file. A reader that
// opens it without O_NONBLOCK, or reads it, would wait for good; after a
// grace period a watcher opens the writing end and closes it again, which
// frees such a reader with an empty read, and notes that it had to. So a
// reader that blocks fails its test instead of hanging the suite.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace dw::test {

class StuckFifo {
 public:
  explicit StuckFifo(std::string path, std::chrono::milliseconds grace = std::chrono::seconds(5))
      : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
    watcher_ = std::thread([this, grace] { Watch(grace); });
  }
  ~StuckFifo() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    watcher_.join();
    ::unlink(path_.c_str());
  }
  StuckFifo(const StuckFifo&) = delete;
  StuckFifo& operator=(const StuckFifo&) = delete;

  const std::string& Path() const { return path_; }
  // Whether a reader had to be freed: it waited on the FIFO.
  bool ReaderWasStuck() const {
    std::lock_guard lock(mutex_);
    return rescued_;
  }

 private:
  void Watch(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, grace, [this] { return stop_; })) return;
    while (!stop_) {
      // Opening the writing end without waiting works only while a reader
      // has the FIFO open: that reader has been at it for the whole grace.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        rescued_ = true;
        ::close(fd);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
    }
  }

  std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool rescued_ = false;
  std::thread watcher_;
};

}  // namespace dw::test
