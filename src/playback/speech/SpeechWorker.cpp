/*
 * Runs the engine on one thread between two queues: Queue adds texts, Run turns them into WAVs in
 * order, and TakeFinished hands these out once the eventfd has woken the loop. lock_ guards both
 * queues and their counts: busy_ covers texts not yet taken as WAVs, ahead_ those begun and not
 * yet reported through Played.
 */
#include "playback/speech/SpeechWorker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <future>

#include "playback/speech/EspeakEngine.h"

namespace dw {
namespace {

// WAVs ready or playing before the worker waits: the next text is ready
// when one ends, and a long queue of long texts does not fill the memory.
constexpr int kSpeechWavsAhead = 2;

}  // namespace

// Non-blocking, because the reader empties it in a loop that ends when a read finds nothing.
SpeechWorker::SpeechWorker() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

std::unique_ptr<SpeechWorker> SpeechWorker::Start(const std::string& dataPath, const std::string& voice,
                                                  std::string* error, bool* voiceMissing) {
  std::unique_ptr<SpeechWorker> worker(new SpeechWorker());
  if (worker->wakeFd_ < 0) {
    *error = "no eventfd for the speech worker";
    return nullptr;
  }
  std::promise<std::string> started;
  std::future<std::string> result = started.get_future();
  *voiceMissing = false;
  try {
    worker->thread_ = std::thread([w = worker.get(), dataPath, voice, &started, voiceMissing] {
      w->Run(dataPath, voice, &started, voiceMissing);
    });
  } catch (const std::system_error& e) {
    *error = std::string("no thread for the speech worker: ") + e.what();
    return nullptr;
  }
  *error = result.get();
  if (!error->empty()) return nullptr;  // the thread ends by itself; the destructor joins it
  return worker;
}

SpeechWorker::~SpeechWorker() {
  Stop();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void SpeechWorker::Stop() {
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  work_.notify_all();
  // Joined without the lock, which Run needs in order to finish, and before the clearing, or a
  // last WAV could be added afterwards. A second Stop finds nothing to join.
  if (thread_.joinable()) thread_.join();
  std::lock_guard guard(lock_);
  texts_.clear();
  finished_.clear();
  busy_ = 0;
}

void SpeechWorker::Queue(std::string text) {
  {
    std::lock_guard guard(lock_);
    texts_.push_back(std::move(text));
    ++busy_;
  }
  work_.notify_all();
}

std::optional<std::string> SpeechWorker::TakeFinished() {
  std::lock_guard guard(lock_);
  if (finished_.empty()) return std::nullopt;
  std::string wav = std::move(finished_.front());
  finished_.pop_front();
  // Lowered only when the WAV is taken, so a text being synthesised, which is in neither queue,
  // still counts as busy.
  --busy_;
  return wav;
}

void SpeechWorker::Played() {
  {
    std::lock_guard guard(lock_);
    if (ahead_ > 0) --ahead_;
  }
  work_.notify_all();
}

void SpeechWorker::Wake() const {
  const uint64_t one = 1;
  const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  (void)n;  // a full counter wakes the loop all the same
}

bool SpeechWorker::WaitForWork(std::unique_lock<std::mutex>& lock) {
  // With one WAV playing and one ready, ahead_ is 2 and a third text waits until Played lowers it
  // to 1.
  work_.wait(lock, [this] { return stop_ || (!texts_.empty() && ahead_ < kSpeechWavsAhead); });
  return !stop_;
}

void SpeechWorker::Run(const std::string& dataPath, const std::string& voice, std::promise<std::string>* started,
                       bool* voiceMissing) {
  if (std::optional<std::string> why = StartEspeakEngine(dataPath)) {
    // Start reads an empty string as success, so a failure without a reason gets one here.
    started->set_value(why->empty() ? std::string("espeak-ng did not start") : *why);
    return;
  }
  *voiceMissing = !SelectEspeakVoice(voice);
  started->set_value("");  // `started` and `voiceMissing` are gone from here on
  std::unique_lock lock(lock_);
  while (WaitForWork(lock)) {
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    ++ahead_;
    // Released during the synthesis, so Queue and Stop need not wait for it.
    lock.unlock();
    std::string wav = SynthesizeWav(text, stop_);
    lock.lock();
    // An empty WAV is passed on too, so that both counts come down again.
    finished_.push_back(std::move(wav));
    Wake();
  }
}

}  // namespace dw
