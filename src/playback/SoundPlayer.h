#pragma once
// Short sounds ("playsound;") played beside the music: a second libmpv
// handle, audio only and set up like the music player's, made when the
// first sound is asked for. A sound starts and the call returns at once; a
// new sound takes the place of one still playing.
//
// Threads: as with the music player, mpv's callback only writes to an
// eventfd; the event loop drains the handle's events on its own thread.
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "playback/player/MpvHandle.h"

namespace dw {

class SoundPlayer {
 public:
  explicit SoundPlayer(platform::EventLoop& loop);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts an ordinary, readable file; false (with one log line) when the
  // file is none or mpv cannot be had.
  bool Play(const std::string& file);
  // Sounds that came to their end, played through or not, as the loop has
  // drained them.
  int Ended() const { return ended_; }

 private:
  bool Open();
  void Drain();

  platform::EventLoop& loop_;
  WatchedMpv mpv_;
  int ended_ = 0;
};

// Plays a sound file (a "\\" path and a drive letter as the settings map
// them) on the program's sound player, made on first use; nothing, with one
// log line, for a missing file, a folder or no platform layer.
void PlaySoundFile(const std::string& path);

}  // namespace dw
