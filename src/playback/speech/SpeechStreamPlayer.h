#pragma once
// Plays spoken texts, WAV files in memory, one after another on a libmpv
// handle of their own, set up as the sound player's (mpv.conf chooses the
// output). mpv reads each through a stream of ours ("dwspeech://<n>"), so
// no spoken text is ever written to a file.
//
// Threads: mpv opens, reads and closes the streams on its own threads; a
// stream holds its WAV (never changed) until mpv closes it. Everything else
// runs on the loop's thread: mpv's wake-up only writes to an eventfd.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/loop/EventLoop.h"
#include "playback/player/MpvHandle.h"

struct mpv_stream_cb_info;

namespace dw {

namespace platform {
struct MpvLibrary;
}

class SpeechStreamPlayer {
 public:
  using LibrarySource = const platform::MpvLibrary* (*)();
  // ended is called once for every WAV given to Play when it has been
  // heard, or dropped because it cannot be played.
  SpeechStreamPlayer(platform::EventLoop& loop, LibrarySource library, std::function<void()> ended);
  ~SpeechStreamPlayer();
  SpeechStreamPlayer(const SpeechStreamPlayer&) = delete;
  SpeechStreamPlayer& operator=(const SpeechStreamPlayer&) = delete;

  // Plays after those given before. Without a library that can play from
  // memory the WAV is dropped; the first such time writes one
  // "WARNING! Speech: " line.
  void Play(std::string wav);
  // Takes mpv's pending events (never waits): a text that ended lets the
  // next one start.
  void Pump();
  // WAVs waiting or playing.
  size_t Count() const { return waiting_.size() + (playing_ ? 1 : 0); }

 private:
  bool Open();
  void StartNext();
  void Ended();
  static int OpenStream(void* self, char* uri, mpv_stream_cb_info* info);

  platform::EventLoop& loop_;
  LibrarySource library_;
  std::function<void()> ended_;
  WatchedMpv mpv_;
  bool unplayable_ = false;  // the library cannot play from memory
  std::deque<std::shared_ptr<const std::string>> waiting_;
  bool playing_ = false;
  uint64_t playingId_ = 0;
  uint64_t nextId_ = 1;
  // The WAVs mpv may open, by number: read by mpv's threads.
  std::mutex streamsLock_;
  std::map<uint64_t, std::shared_ptr<const std::string>> streams_;
};

}  // namespace dw
