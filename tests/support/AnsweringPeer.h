#pragma once
// A helper program on the bus: it announces a window with a caption, answers
// every text sent to it (as the program waits for) and keeps the texts.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bus/BusClient.h"

namespace dw::test {

class AnsweringPeer {
 public:
  AnsweringPeer(const std::filesystem::path& bus, const std::string& caption) {
    EXPECT_TRUE(client_.Connect(bus));
    client_.Send(platform::MakeAnnounce("", caption));
    thread_ = std::thread([this] {
      while (!stop_) {
        auto p = client_.Receive(std::chrono::milliseconds(20));
        if (!p || p->kind != platform::BusKind::CopyData) continue;
        // Kept before the answer: the program goes on once answered, and a
        // test may read the texts at once.
        {
          std::lock_guard lock(mutex_);
          texts_.push_back(p->bytes);
        }
        client_.Send(platform::MakeAck(1));
      }
    });
  }
  AnsweringPeer(const AnsweringPeer&) = delete;
  AnsweringPeer& operator=(const AnsweringPeer&) = delete;
  ~AnsweringPeer() {
    stop_ = true;
    thread_.join();
  }
  std::vector<std::string> Texts() {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  platform::BusClient client_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> texts_;
  std::thread thread_;
};

}  // namespace dw::test
