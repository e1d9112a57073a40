/*
 * Plays tracks without sound or a clock: time moves only when a test calls Advance, so runs are
 * repeatable. The list's cursor is the selected entry, while loaded_ is the entry being played;
 * the two can differ after a selection. Play, PlayItem, stepping and the end of a track all start
 * an entry through Load, which resets the position and applies a saved equaliser. While stopped, a
 * position that was set waits in held_ for the next Play. Adding, deleting, clearing and replacing
 * entries end in ListChanged, which may write the list file.
 */
#pragma once
// A player adapter in memory that keeps the adapter contract: a real list
// (the same adding rules as the real adapter), states, positions, volume and
// equaliser. Tests script it: file lengths, time passing, a track ending, a
// start that fails; ExCMD texts are recorded.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "playback/AutoEqTable.h"
#include "playback/Equalizer.h"
#include "playback/player/PlayerAdapter.h"
#include "playback/playlist/PlayerList.h"
#include "shell/FileManager.h"

namespace dw::test {

class FakePlayer : public PlayerAdapter {
 public:
  FakePlayer() = default;
  // A list of playing + 1 unnamed entries with entry playing selected.
  explicit FakePlayer(int32_t playing) {
    // FakePlayer(2) lists entry0, entry1 and entry2 and selects the last. Nothing is loaded, so
    // the state stays Stopped until a test starts it.
    for (int32_t i = 0; i <= playing; ++i) list_.Add("/fake/entry" + std::to_string(i) + ".mp3", "", Ignore);
    list_.Select(playing);
  }

  // ---- script ----
  // Lengths by path; a file without one is 0 ms long.
  std::map<std::string, int32_t> lengths;
  // start() raises, as a player that cannot be reached does.
  bool failStart = false;
  std::vector<std::string> commands;  // ExCMD texts in order
  // SavePlaylist writes the list's M3U text, and every change of the list
  // writes the player's play list file, as the real adapter does (otherwise
  // nothing is written).
  bool writesListFile = false;
  // Lets ms of playing pass; reaching the end ends the track.
  void Advance(int32_t ms) {
    if (state_ != State::Playing) return;
    position_ += ms;
    // A file without a length is 0 ms long, so any Advance ends it. Time left over is not carried
    // on: 300 ms at position 900 of 1000 starts the next entry at 0, and one call ends at most one
    // track.
    if (position_ >= GetTrackLength()) EndTrack();
  }
  // The playing file reaches its end.
  void EndTrack() {
    if (state_ == State::Stopped) return;
    const int32_t n = list_.Length();
    std::optional<int32_t> next;
    // A fixed formula keeps tests repeatable: with 5 entries, cursor 1 gives (7 + 3) % 5 = 0. It
    // can pick the same entry again, and it comes before the end-of-list check, so with shuffle on
    // playing does not stop at the last entry.
    if (shuffle_ && n > 0) next = (list_.Cursor() * 7 + 3) % n;  // any draw will do; the list stays
    else if (list_.Cursor() + 1 < n) next = list_.Cursor() + 1;
    else if (repeat_ && n > 0) next = 0;
    if (next) Load(*next);
    else state_ = State::Stopped;
  }

  // ---- the adapter ----
  void SetInstanceID(const std::string&) override {}
  void SetPath(const std::string&) override {}
  void start(bool&) override {
    // Thrown before running_ is set, so a failed start leaves Running false.
    if (failStart) throw std::runtime_error("no player");
    running_ = true;
  }
  std::string getName() override { return "fake"; }
  std::string GetVersion() override { return "fake 1"; }

  std::string Status() override {
    return state_ == State::Playing ? "PLAYING" : state_ == State::Paused ? "PAUSED" : "STOPPED";
  }
  void Play() override {
    if (list_.Length() == 0) return;
    // The selected entry is already loaded, so a paused track goes on from where it was. If
    // another entry was selected meanwhile, that one is loaded from its beginning.
    if (state_ != State::Stopped && loaded_ == list_.Cursor()) {
      state_ = State::Playing;
      return;
    }
    // Taken before Load, which clears held_ and sets the position to 0.
    const int32_t start = state_ == State::Stopped ? held_.value_or(0) : 0;
    Load(list_.Cursor());
    position_ = start;
  }
  void Pause() override {
    if (state_ == State::Playing) state_ = State::Paused;
  }
  void StopTrack() override {
    state_ = State::Stopped;
    // With loaded_ at -1 nothing counts as loaded, so the next Play starts through Load.
    loaded_ = -1;
    position_ = 0;
    held_.reset();
  }
  void NextTrack() override { Step(+1); }
  void PrevTrack() override { Step(-1); }
  void FastForward() override {
    if (state_ == State::Stopped) return;
    // Stops at the track's length but does not end the track; the next Advance does that.
    SetTrackPosition(std::min(position_ + 5000, GetTrackLength()));
  }
  void FastRewind() override {
    if (state_ == State::Stopped) return;
    SetTrackPosition(std::max(position_ - 5000, 0));
  }

  void PlayItem(int32_t& index) override {
    // The index is corrected in place, so the caller learns which entry was really taken. An empty
    // list loads nothing.
    index = list_.Nearest(index);
    if (list_.Length() > 0) Load(index);
  }
  void SetPlaylistPos(int32_t index) override { list_.Select(index); }
  int32_t GetPlaylistPos() override { return list_.Position(); }
  int32_t GetPlaylistLength() override { return list_.Length(); }
  std::string list(int32_t index) override {
    return list_.Has(index) ? list_.Entries()[static_cast<size_t>(index)].path : std::string();
  }
  // The requested tag is ignored: whatever is asked, the entry's title comes back.
  std::string Tag(int32_t index, const std::string&) override {
    return list_.Has(index) ? list_.Entries()[static_cast<size_t>(index)].title : std::string();
  }
  void DelItem(int32_t index) override {
    if (!list_.Has(index)) return;
    // Must come before the removal, while index still means the loaded entry.
    if (index == loaded_ && state_ != State::Stopped) StopTrack();
    list_.Remove(index);
    // Entries behind the removed one move up: deleting entry 1 while entry 3 plays makes it entry
    // 2. After StopTrack loaded_ is -1 and stays so.
    if (loaded_ > index) --loaded_;
    ListChanged();
  }
  void ClearPlaylist() override {
    StopTrack();
    list_.Clear();
    ListChanged();
  }
  void AddItem(const std::string& path) override {
    list_.Add(path, ".MP3,.WAV,.OGG", Ignore);
    ListChanged();
  }
  void ReplacePlaylist(const std::vector<std::string>& paths) override {
    StopTrack();
    list_.Clear();
    list_.AddAll(paths, ".MP3,.WAV,.OGG", Ignore);
    ListChanged();
  }
  void SavePlaylist(const std::string& path) override {
    // With writesListFile set, a failed write throws, and through ListChanged that reaches the
    // callers that change the list.
    if (writesListFile && !platform::WriteFileAtomic(path, list_.M3UText()))
      throw std::runtime_error("cannot write " + path);
  }
  bool ListSupport() override { return true; }
  bool TagSupport() override { return false; }

  int32_t GetTrackPosition() override { return state_ == State::Stopped ? held_.value_or(0) : position_; }
  void SetTrackPosition(int32_t position) override {
    // Kept aside for the next Play; negative positions become 0, but there is no check against a
    // length, since none is known while stopped.
    if (state_ == State::Stopped) held_ = std::max(0, position);
    else position_ = std::max(0, position);
  }
  int32_t GetTrackLength() override {
    if (state_ == State::Stopped || !list_.Has(loaded_)) return 0;
    auto it = lengths.find(list_.Entries()[static_cast<size_t>(loaded_)].path);
    return it == lengths.end() ? 0 : it->second;
  }

  int32_t GetVolume() override { return volume_; }
  void SetVolume(int32_t volume) override { volume_ = std::clamp(volume, 0, 255); }
  int32_t GetPreAmp() override { return eq_.preamp; }
  void SetPreAmp(int32_t level) override { eq_.preamp = Equalizer::Clamp(level); }
  int32_t GetEQ(int32_t band) override {
    // Reading a band outside the range throws, whereas SetEQ silently ignores one.
    if (band < 0 || band >= Equalizer::kBands) throw std::out_of_range("band");
    return eq_.bands[static_cast<size_t>(band)];
  }
  void SetEQ(int32_t band, int32_t level) override {
    if (band >= 0 && band < Equalizer::kBands) eq_.bands[static_cast<size_t>(band)] = Equalizer::Clamp(level);
  }
  bool EQEnabled() override { return eqOn_; }
  void SetEQEnabled(bool on) override { eqOn_ = on; }
  bool AutoEQ() override { return autoEq_; }
  void SetAutoEQ(bool on) override { autoEq_ = on; }
  void SaveEQ(const std::string& path) override { saved_.Set(path, eq_); }

  void Repeat(bool on) override { repeat_ = on; }
  void Shuffle(bool on) override { shuffle_ = on; }

  void GetResumeData(int32_t& index, int32_t& position) override {
    // The selected entry, which need not be the one that is playing.
    index = list_.Cursor();
    position = GetTrackPosition();
  }
  void ExCMD(const std::string& command) override { commands.push_back(command); }

  void StartVis() override {}
  void StopVis() override {}
  std::string Khz() override { throw std::runtime_error("no sample rate"); }
  std::string Kbps() override { throw std::runtime_error("no bit rate"); }

  bool Running() override { return running_; }
  void Hide() override {}
  void Shutdown() override {
    // The list and the settings are kept; only playing and the running flag end.
    StopTrack();
    running_ = false;
  }

 private:
  enum class State { Stopped, Playing, Paused };
  static void Ignore(const std::string&) {}

  // The constructor's entries do not pass through here, so building the player writes no file.
  void ListChanged() {
    if (writesListFile) SavePlaylist(WinampPlaylistPath());
  }
  // The index must be a valid entry: with autoEq_ on, it is used on the entries without a check.
  void Load(int32_t index) {
    list_.Select(index);
    loaded_ = index;
    position_ = 0;
    held_.reset();
    state_ = State::Playing;
    // A file without its own saved levels gets the default ones if they were saved; otherwise the
    // equaliser stays as it is.
    if (autoEq_)
      if (auto saved = saved_.For(list_.Entries()[static_cast<size_t>(index)].path)) eq_ = *saved;
  }
  void Step(int32_t by) {
    const int32_t n = list_.Length();
    if (n == 0) return;
    int32_t i = list_.Cursor() + by;
    // Past either end the step does nothing unless repeat is on. With 3 entries and repeat, +1
    // from 2 gives 0 and -1 from 0 gives 2. Shuffle plays no part here.
    if (i < 0 || i >= n) {
      if (!repeat_) return;
      i = i < 0 ? n - 1 : 0;
    }
    // While stopped just the selection moves, and a held position is kept for the next Play.
    if (state_ == State::Stopped) list_.Select(i);
    else Load(i);
  }

  PlayerList list_;
  State state_ = State::Stopped;
  // Index of the loaded entry, or -1 for none. DelItem has to keep it in step with the list.
  int32_t loaded_ = -1;
  int32_t position_ = 0;
  // A position set while stopped; Load and StopTrack clear it.
  std::optional<int32_t> held_;
  int32_t volume_ = 255;
  Equalizer eq_;
  bool eqOn_ = false;
  bool autoEq_ = false;
  AutoEqTable saved_;
  bool repeat_ = false;
  bool shuffle_ = false;
  bool running_ = false;
};

}  // namespace dw::test
