#pragma once
// The player adapter on libmpv: audio only, no window. mpv holds one file at
// a time; the list, the cursor, repeat and shuffle are the adapter's own.
//
// Status follows the adapter's own commands and mpv's end-of-file events;
// the length is mpv's, observed and cached.
//
// The handle opens once the library is in (the program loads it on a thread
// of its own after the first screen), not at start: start returns at once
// and the loop opens the handle when the library's load ends. A call that
// needs mpv before then opens it at once, waiting for the library; calls
// that only read or change the adapter's own state (the list, the cursor,
// volume, equaliser, repeat, shuffle) never wait, and what they set is
// applied when the handle opens.
//
// mpv answers a synchronous call only between its own steps, and opening a
// file's sound output may take seconds (an output that waits on a server or
// a device before it fails): the loop never waits on it. What the adapter
// tells mpv is asked without waiting (the answer to a load, naming its
// entry, comes back as an event), and while a file opens the adapter
// answers from its own state what it would otherwise read from mpv.
//
// Threads: mpv calls back on a thread of its own. That callback only writes
// to an eventfd the event loop watches; the loop then drains mpv's events
// on its own thread and updates the cached state. Work that may run other
// handlers (the next track, a reload) is posted to the loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/loop/EventLoop.h"
#include "playback/AutoEqTable.h"
#include "playback/Equalizer.h"
#include "playback/player/PlayerAdapter.h"
#include "playback/playlist/PlayerList.h"

struct mpv_handle;
namespace dw::platform {
struct MpvLibrary;
}
struct mpv_event;
struct mpv_node;

namespace dw {

class MpvPlayer : public PlayerAdapter {
 public:
  explicit MpvPlayer(platform::EventLoop& loop);
  ~MpvPlayer() override;
  MpvPlayer(const MpvPlayer&) = delete;
  MpvPlayer& operator=(const MpvPlayer&) = delete;

  void SetInstanceID(const std::string& id) override;
  void SetPath(const std::string& folder) override;
  void start(bool& hide) override;
  std::string getName() override { return "mpv"; }
  // mpv's version; before the handle opens, the one kept from an earlier
  // run with the same library file, else the handle opens to ask it.
  std::string GetVersion() override;

  std::string Status() override;
  void Play() override;
  void Pause() override;
  void StopTrack() override;
  void NextTrack() override;
  void PrevTrack() override;
  void FastForward() override;
  void FastRewind() override;

  void PlayItem(int32_t& index) override;
  void SetPlaylistPos(int32_t index) override;
  int32_t GetPlaylistPos() override { return list_.Position(); }
  int32_t GetPlaylistLength() override { return list_.Length(); }
  std::string list(int32_t index) override;
  std::string Tag(int32_t index, const std::string& format) override;
  void DelItem(int32_t index) override;
  void ClearPlaylist() override;
  void AddItem(const std::string& path) override;
  void ReplacePlaylist(const std::vector<std::string>& paths) override;
  void SavePlaylist(const std::string& path) override;
  bool ListSupport() override { return true; }
  bool TagSupport() override { return false; }

  int32_t GetTrackPosition() override;
  void SetTrackPosition(int32_t position) override;
  int32_t GetTrackLength() override;

  int32_t GetVolume() override { return volume_; }
  void SetVolume(int32_t volume) override;
  int32_t GetPreAmp() override { return eq_.preamp; }
  void SetPreAmp(int32_t level) override;
  int32_t GetEQ(int32_t band) override;
  void SetEQ(int32_t band, int32_t level) override;
  bool EQEnabled() override { return eqOn_; }
  void SetEQEnabled(bool on) override;
  bool AutoEQ() override { return autoEq_; }
  void SetAutoEQ(bool on) override { autoEq_ = on; }
  void SaveEQ(const std::string& path) override;

  void Repeat(bool on) override { repeat_ = on; }
  void Shuffle(bool on) override { shuffle_ = on; }

  void GetResumeData(int32_t& index, int32_t& position) override;
  void ExCMD(const std::string& command) override;

  // Audio only: there is no window and no visualisation.
  void StartVis() override {}
  void StopVis() override {}
  void Hide() override {}
  std::string Khz() override;
  std::string Kbps() override;

  // Started and not shut down, unless the library is known to be missing.
  bool Running() override;
  void Shutdown() override;

  // The raw handle, null until it opens.
  mpv_handle* Handle() const { return handle_; }

 private:
  static std::string PlayableUrl(const std::string& path);
  enum class State { Stopped, Playing, Paused };

  // Opens the handle, applies what was set meanwhile and keeps mpv's
  // version; a failure ends the start (Running answers false).
  bool OpenHandle();
  // The handle, opened now when the adapter is started; false without one.
  bool EnsureHandle();
  // Has the loop open the handle once the library's load has ended.
  void AwaitLibrary();
  void OnLibraryLoaded();
  void ForgetLibraryNotice();
  void RememberVersion();
  std::optional<std::string> VersionFromLibraryFile();
  void DrainEvents();
  void OnEvent(const mpv_event& event);
  void OnTrackEnded(bool failed);
  // The audio output did not open: no file of the list can play, so the
  // player stops where it is, with one line naming the output, and the
  // error screen says so once (again only after a song has played through).
  void StopForAudioOutput();
  // mpv's answer to the load asked for last: the entry it names, or the
  // load's failure.
  void OnLoadAnswered(const mpv_event& event);
  static int64_t LoadedEntryId(const mpv_node& answer);
  // The file mpv was asked to open has not begun playing yet: mpv may be
  // opening its output and answers nothing meanwhile.
  bool Opening() const { return loaded_ >= 0 && !fileReady_; }
  // Loads entry index into mpv and plays it, from startMs when given;
  // keepPause leaves a paused player paused.
  void LoadEntry(int32_t index, std::optional<int32_t> startMs = std::nullopt, bool keepPause = false);
  // The entry after the cursor at the end of a track; nullopt to stop.
  std::optional<int32_t> EntryAfterEnd();
  void StepTo(int32_t index);
  // An exact seek; its landing ends the hold on heldMs_.
  void Seek(int32_t ms);
  // mpv's own position in ms, 0 when it has none.
  int32_t MpvPosition();
  void ApplyVolume();
  void ApplyEqualizer();
  void ListChanged();
  void Warn(const std::string& text);
  // Tells mpv at once while it opens no file; while it does (mpvBusy_),
  // asks without waiting (applied in turn once mpv is free). False without
  // a handle or when mpv refuses.
  bool SetProperty(const char* name, int format, void* data);  // format: an mpv_format
  bool RunCommand(const char** args);
  bool SetFlag(const char* name, bool on);

  platform::EventLoop& loop_;
  const platform::MpvLibrary* mpv_ = nullptr;  // set with handle_
  mpv_handle* handle_ = nullptr;
  bool started_ = false;  // start ran and no Shutdown since; the handle may still be to open
  int libraryFd_ = -1;    // written when the library's load ends
  platform::EventLoop::WatchId libraryWatch_ = 0;
  int wakeFd_ = -1;
  platform::EventLoop::WatchId watch_ = 0;
  // Posted work checks this is still alive before it runs.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::string version_;

  PlayerList list_;
  State state_ = State::Stopped;
  int32_t loaded_ = -1;       // the entry mpv holds, -1 none
  int64_t entryId_ = -1;      // mpv's id of that entry's file
  int64_t startedId_ = -1;    // the id of the last file mpv began to open
  bool fileReady_ = false;    // that file is open and can seek
  std::optional<int32_t> heldMs_;  // a position asked for and not yet reached
  bool exactSeekSent_ = false;     // heldMs_ has been sought exactly
  bool heldLanded_ = false;        // paused there; held until playing resumes
  double duration_ = 0;        // seconds, 0 when unknown
  int32_t failuresInRow_ = 0;  // files that would not play, one after the other
  uint64_t awaitedLoad_ = 0;   // the load whose answer names entryId_, 0 none
  uint64_t loadsAsked_ = 0;
  // mpv may be opening a file (and its output) and answer nothing: from a
  // load until that file plays or ends, a stop meanwhile notwithstanding.
  bool mpvBusy_ = false;
  int64_t newestLoadId_ = -1;  // the entry of the newest load, -1 until named
  // The audio output mpv was told ("ao" as read when the handle opened; ""
  // lets mpv try each it knows): the failure's text names it.
  std::string audioOutput_;
  bool outputFailureShown_ = false;  // the error screen said it; no song played through since

  int32_t volume_ = 255;
  Equalizer eq_;
  bool eqOn_ = false;
  bool autoEq_ = false;
  AutoEqTable autoEqTable_;
  bool repeat_ = false;
  bool shuffle_ = false;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace dw
