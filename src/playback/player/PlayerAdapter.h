#pragma once
// The player adapter: the object that drives the audio player. The start-up
// makes one through the object factory under the player setting & ".player"
// and the rest of the program calls these members under continue-on-error,
// so a member may raise (std::exception) and only that step is lost.
//
// Play list indexes count from 0. Positions and lengths are milliseconds.
// Volume runs 0..255; pre-amp and equaliser bands 0..63, a lower number
// being a higher gain (0 is shown at a slider's top).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/ObjectFactory.h"

namespace dw {

class PlayerAdapter : public platform::Object {
 public:
  // Start-up members, in the order the start-up calls them.
  virtual void SetInstanceID(const std::string& id) = 0;
  virtual void SetPath(const std::string& folder) = 0;
  // Starts (or starts again after Shutdown) the player and loads its
  // play list file without playing; hide hides its window.
  virtual void start(bool& hide) = 0;
  virtual std::string getName() = 0;
  virtual std::string GetVersion() = 0;

  // "PLAYING", "PAUSED" or "STOPPED".
  virtual std::string Status() = 0;
  // Starts the selected entry, or resumes a paused one.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Stops; the list stays.
  virtual void StopTrack() = 0;
  virtual void NextTrack() = 0;
  virtual void PrevTrack() = 0;
  // One seek step forward or back.
  virtual void FastForward() = 0;
  virtual void FastRewind() = 0;

  // Plays entry index; an index outside the list is moved to the nearest
  // entry and the caller sees it.
  virtual void PlayItem(int32_t& index) = 0;
  // Selects an entry without playing it.
  virtual void SetPlaylistPos(int32_t index) = 0;
  // The selected (or playing) entry; -1 when the list is empty.
  virtual int32_t GetPlaylistPos() = 0;
  virtual int32_t GetPlaylistLength() = 0;
  // The entry's file path; "" outside the list.
  virtual std::string list(int32_t index) = 0;
  // The entry's display title in format; "" when the player has none.
  virtual std::string Tag(int32_t index, const std::string& format) = 0;
  virtual void DelItem(int32_t index) = 0;
  virtual void ClearPlaylist() = 0;
  // A file, an M3U list or a folder.
  virtual void AddItem(const std::string& path) = 0;
  // Empties the list and adds each path as AddItem would, stopping what
  // plays: one pass for a whole folder's songs, the play list file written
  // once.
  virtual void ReplacePlaylist(const std::vector<std::string>& paths) = 0;
  // Writes the list as an M3U file.
  virtual void SavePlaylist(const std::string& path) = 0;
  // True when list and GetPlaylistLength work; else callers read the
  // player's play list file.
  virtual bool ListSupport() = 0;
  // True when Tag gives titles.
  virtual bool TagSupport() = 0;

  virtual int32_t GetTrackPosition() = 0;
  virtual void SetTrackPosition(int32_t position) = 0;
  virtual int32_t GetTrackLength() = 0;

  virtual int32_t GetVolume() = 0;
  virtual void SetVolume(int32_t volume) = 0;
  virtual int32_t GetPreAmp() = 0;
  virtual void SetPreAmp(int32_t level) = 0;
  virtual int32_t GetEQ(int32_t band) = 0;
  virtual void SetEQ(int32_t band, int32_t level) = 0;
  virtual bool EQEnabled() = 0;
  virtual void SetEQEnabled(bool on) = 0;
  virtual bool AutoEQ() = 0;
  virtual void SetAutoEQ(bool on) = 0;
  // Keeps the current equaliser for the playing file; "" the default.
  virtual void SaveEQ(const std::string& path) = 0;

  virtual void Repeat(bool on) = 0;
  virtual void Shuffle(bool on) = 0;

  // The selected entry and the position in it, for the resume file.
  virtual void GetResumeData(int32_t& index, int32_t& position) = 0;
  // A player-specific command text.
  virtual void ExCMD(const std::string& command) = 0;

  virtual void StartVis() = 0;
  virtual void StopVis() = 0;
  // The playing file's sample rate and bit rate as label texts.
  virtual std::string Khz() = 0;
  virtual std::string Kbps() = 0;

  virtual bool Running() = 0;
  virtual void Hide() = 0;
  virtual void Shutdown() = 0;
};

}  // namespace dw
