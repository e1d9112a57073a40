#pragma once
// Short sounds ("playsound;") played beside the music: a second libmpv
// handle, audio only and set up like the music player's, made when the
// first sound is asked for. A sound starts and the call returns at once,
// without waiting on mpv even while it opens an output; a new sound takes
// the place of one still playing.
//
// Threads: as with the music player, mpv's callback only writes to an
// eventfd; the event loop drains the handle's events on its own thread.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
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
  // Ends the sound playing now, if any; nothing when no sound was played.
  void Stop();
  // Sounds started (handed to mpv), sounds mpv has opened and begun to
  // play, and sounds that came to their end (played through or stopped), as
  // the loop has drained them.
  int Started() const { return started_; }
  int Loaded() const { return loaded_; }
  int Ended() const { return ended_; }

 private:
  bool Open();
  void Drain();
  // mpv's answer to load id: a refusal is logged with the file's name.
  void Answered(uint64_t id, int error);

  platform::EventLoop& loop_;
  WatchedMpv mpv_;
  int started_ = 0;
  int loaded_ = 0;
  int ended_ = 0;
  // Load ids start at 1; 0 is a command whose answer nobody reads.
  uint64_t nextLoad_ = 1;
  std::deque<std::pair<uint64_t, std::string>> loading_;
};

// The full path of an ordinary file the program may read, for a path as
// skins and settings name files (a "\\" path, a drive letter as the settings
// map them, any letter case); none otherwise. mpv takes such a path as a
// file, never as an address or an option.
std::optional<std::string> PlayableSoundFile(const std::string& path);

// The program's sound player, made on first use; none without a platform
// layer.
SoundPlayer* ProgramSounds();

// Plays a sound file (as PlayableSoundFile reads its path) on the program's
// sound player; nothing, with one log line, for a missing file, a folder or
// no platform layer.
void PlaySoundFile(const std::string& path);

}  // namespace dw
