#pragma once
// The thread that turns texts into sound, one after another: synthesis
// takes tens of milliseconds a sentence, which the event loop must not
// wait for. It never touches the program's state: a finished text waits
// here until the loop takes it, and the worker only writes to an eventfd
// the loop watches.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace dw {

class SpeechWorker {
 public:
  // Starts the thread, which starts the engine on dataPath and selects the
  // voice; null with the reason in *error when the engine cannot start
  // (the thread has then ended). *voiceMissing tells that the engine
  // lacks the voice and speaks with its default one.
  static std::unique_ptr<SpeechWorker> Start(const std::string& dataPath, const std::string& voice,
                                             std::string* error, bool* voiceMissing);
  ~SpeechWorker();
  SpeechWorker(const SpeechWorker&) = delete;
  SpeechWorker& operator=(const SpeechWorker&) = delete;

  // Ends a synthesis in progress, drops the texts waiting and joins the
  // thread. Done by the destructor too.
  void Stop();

  // Loop thread: a text to synthesise after those already queued.
  void Queue(std::string text);
  // Loop thread: the oldest finished text as a WAV file ("" when it had
  // nothing to say); nullopt when none has finished.
  std::optional<std::string> TakeFinished();
  // Loop thread: one taken WAV has finished playing (or was dropped), so
  // the worker may prepare another. It keeps at most two ready.
  void Played();
  // Texts queued, in synthesis, or finished and not yet taken.
  int Busy() const { return busy_.load(); }
  // Readable when a text has finished.
  int WakeFd() const { return wakeFd_; }

 private:
  SpeechWorker();
  void Run(const std::string& dataPath, const std::string& voice, std::promise<std::string>* started,
           bool* voiceMissing);
  bool WaitForWork(std::unique_lock<std::mutex>& lock);
  void Wake() const;

  std::mutex lock_;
  std::condition_variable work_;
  std::deque<std::string> texts_;     // under lock_
  std::deque<std::string> finished_;  // under lock_
  int ahead_ = 0;                     // finished or playing WAVs, under lock_
  std::atomic<int> busy_{0};
  std::atomic<bool> stop_{false};
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace dw
