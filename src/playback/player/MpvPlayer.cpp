#include "playback/player/MpvPlayer.h"

#include <mpv/client.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "draw/DimmerWindow.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/MpvLibrary.h"
#include "playback/player/MpvHandle.h"
#include "playback/player/MpvVersionCache.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr uint64_t kDuration = 1;  // the observed property

constexpr int32_t kSeekStepMs = 5000;
// How far from a position asked for a file may open before it is sought.
constexpr int32_t kLandingSlackMs = 20;
// Events taken in one drain; the rest wait for the next round of the loop.
constexpr int kDrainLimit = 1000;
// libmpv is a few MiB; a file far larger is not read for its version.
constexpr size_t kMostLibraryBytes = 256u << 20;

MpvVersionCache VersionCache() { return MpvVersionCache(CachePath("mpv-version.txt")); }

// The load has ended without the library (it never waits for the load).
bool LibraryMissing() { return platform::MpvLibraryLoaded() && !platform::Mpv(); }

// Seconds with "." and three decimals whatever the locale.
std::string SecondsText(int32_t ms) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, ms / 1000.0, std::chars_format::fixed, 3);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

int32_t ClampToInt32(long long v) {
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

MpvPlayer::MpvPlayer(platform::EventLoop& loop) : loop_(loop) {}

MpvPlayer::~MpvPlayer() { Shutdown(); }

// mpv needs neither an instance name nor a program folder.
void MpvPlayer::SetInstanceID(const std::string& /*id*/) {}
void MpvPlayer::SetPath(const std::string& /*folder*/) {}

bool MpvPlayer::OpenHandle() {
  ForgetLibraryNotice();
  WatchedMpv opened;
  if (!OpenWatchedMpv(loop_, [this] { DrainEvents(); }, opened)) {
    started_ = false;
    return false;
  }
  mpv_ = opened.mpv;
  handle_ = opened.handle;
  wakeFd_ = opened.wakeFd;
  watch_ = opened.watch;
  mpv_handle* h = handle_;
  mpv_->observe_property(h, kDuration, "duration", MPV_FORMAT_DOUBLE);
  if (char* v = mpv_->get_property_string(h, "mpv-version")) {
    version_ = v;
    mpv_->free(v);
  }
  // Read once here, while mpv opens nothing: when the output fails, mpv may
  // still be busy trying it and would keep a read waiting.
  audioOutput_.clear();
  if (char* v = mpv_->get_property_string(h, "options/ao")) {
    audioOutput_ = v;
    mpv_->free(v);
  }
  RememberVersion();
  ApplyVolume();
  ApplyEqualizer();
  return true;
}

bool MpvPlayer::EnsureHandle() { return handle_ || (started_ && OpenHandle()); }

void MpvPlayer::RememberVersion() {
  if (version_.empty()) return;
  std::string error;
  if (!VersionCache().Store(mpv_->file, version_, &error)) Warn("WARNING! PLAYER: cannot keep mpv's version: " + error);
}

void MpvPlayer::AwaitLibrary() {
  libraryFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (libraryFd_ < 0) return;  // the first call that needs mpv opens it
  libraryWatch_ = loop_.WatchFd(libraryFd_, POLLIN, [this](short) { OnLibraryLoaded(); });
  platform::NotifyWhenMpvLoaded(libraryFd_);
}

void MpvPlayer::OnLibraryLoaded() {
  ForgetLibraryNotice();
  if (started_ && !handle_) OpenHandle();
}

void MpvPlayer::ForgetLibraryNotice() {
  if (libraryFd_ < 0) return;
  platform::CancelMpvNotice(libraryFd_);
  loop_.Unwatch(libraryWatch_);
  ::close(libraryFd_);
  libraryFd_ = -1;
  libraryWatch_ = 0;
}

void MpvPlayer::start(bool& /*hide*/) {
  if (started_) return;
  // A library already known to be missing fails the start as it always did.
  if (LibraryMissing())
    throw std::runtime_error(platform::MpvLibraryError().empty() ? "mpv could not be started"
                                                                 : platform::MpvLibraryError());
  started_ = true;
  state_ = State::Stopped;
  list_.Clear();
  // The list of the last run comes back, selected at its first entry.
  if (auto file = paths::Resolve(WinampPlaylistPath()); file && paths::FileExists(*file))
    list_.Add(*file, app().shell.audiofiles, [this](const std::string& t) { Warn(t); });
  autoEqTable_.Load(ConfigPath("autoeq.ini"));
  AwaitLibrary();
}

std::string MpvPlayer::GetVersion() {
  if (!handle_ && started_) {
    if (auto kept = VersionCache().Lookup()) return *kept;
    if (auto read = VersionFromLibraryFile()) return *read;
    EnsureHandle();
  }
  return version_;
}

// A first start, or one after libmpv changed: the library file names its
// version in plain text, read in a few milliseconds where loading the
// library would take most of a second. It is kept as mpv's own answer is;
// when mpv opens it answers for itself, and a different answer is kept.
std::optional<std::string> MpvPlayer::VersionFromLibraryFile() {
  const auto file = platform::FindMpvLibraryFile();
  if (!file) return std::nullopt;
  // Mapped, not read: a copy of megabytes costs more than the search.
  const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  void* bytes = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<size_t>(st.st_size) <= kMostLibraryBytes)
    bytes = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  ::close(fd);
  if (bytes == MAP_FAILED) return std::nullopt;
  auto version = MpvVersionInLibraryBytes(std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(st.st_size)));
  ::munmap(bytes, static_cast<size_t>(st.st_size));
  if (!version) return std::nullopt;
  // Kept from the loop's first round on: the atomic writer's flush may take
  // long on a busy disk, and the first frame does not wait for it.
  loop_.Post([file = *file, text = *version] {
    std::string error;
    if (!VersionCache().Store(file, text, &error)) WriteDebugLog("WARNING! PLAYER: cannot keep mpv's version: " + error);
  });
  return version;
}

bool MpvPlayer::Running() { return handle_ || (started_ && !LibraryMissing()); }

void MpvPlayer::Shutdown() {
  ForgetLibraryNotice();
  started_ = false;
  if (handle_) {
    WatchedMpv open{mpv_, handle_, wakeFd_, watch_};
    CloseWatchedMpv(loop_, open);
    handle_ = nullptr;
    wakeFd_ = -1;
  }
  state_ = State::Stopped;
  loaded_ = -1;
  entryId_ = startedId_ = -1;
  awaitedLoad_ = 0;
  mpvBusy_ = false;
  fileReady_ = false;
  heldMs_.reset();
  duration_ = 0;
}

// ---- events, on the loop's thread ----

void MpvPlayer::DrainEvents() {
  ClearWake(wakeFd_);
  for (int i = 0; i < kDrainLimit; ++i) {
    if (!handle_) return;
    mpv_event* e = mpv_->wait_event(handle_, 0);
    if (e->event_id == MPV_EVENT_NONE) return;
    OnEvent(*e);
  }
  WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(wakeFd_)));  // more are waiting
}

void MpvPlayer::OnEvent(const mpv_event& e) {
  switch (e.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* p = static_cast<const mpv_event_property*>(e.data);
      if (e.reply_userdata == kDuration)
        duration_ = p->format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(p->data) : 0;
      break;
    }
    case MPV_EVENT_COMMAND_REPLY:
      OnLoadAnswered(e);
      break;
    case MPV_EVENT_START_FILE:
      startedId_ = static_cast<const mpv_event_start_file*>(e.data)->playlist_entry_id;
      if (startedId_ == entryId_) fileReady_ = false;
      break;
    case MPV_EVENT_PLAYBACK_RESTART:
      // The file has begun, or a seek has landed: positions are mpv's again.
      if (startedId_ == newestLoadId_) mpvBusy_ = false;
      if (startedId_ == entryId_ && entryId_ >= 0) {
        fileReady_ = true;
        failuresInRow_ = 0;
        // A file opened at a position may land short of it: one exact seek
        // follows, and its landing ends the hold.
        if (!heldMs_) break;
        if (!exactSeekSent_ && std::abs(static_cast<int64_t>(MpvPosition()) - *heldMs_) > kLandingSlackMs) {
          Seek(*heldMs_);
          break;
        }
        // Paused, mpv counts its output's filled buffer off the position and
        // may answer short of where it stands: the position asked for holds
        // until playing resumes.
        if (state_ == State::Paused) {
          heldLanded_ = true;
          break;
        }
        heldMs_.reset();
        exactSeekSent_ = false;
      }
      break;
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(e.data);
      if (end->playlist_entry_id == newestLoadId_) mpvBusy_ = false;
      if (end->playlist_entry_id != entryId_ || entryId_ < 0) break;  // a file the adapter replaced
      fileReady_ = false;
      const bool failed = end->reason == MPV_END_FILE_REASON_ERROR;
      if (!failed && end->reason != MPV_END_FILE_REASON_EOF) break;
      if (!failed) outputFailureShown_ = false;  // a song played to its end: an output opened
      if (failed && end->error == MPV_ERROR_AO_INIT_FAILED) {
        StopForAudioOutput();
        break;
      }
      if (failed && list_.Has(loaded_)) Warn("WARNING! PLAYER: cannot play: " + list_.Entries()[loaded_].path);
      std::weak_ptr<int> alive = alive_;
      const int64_t ended = entryId_;
      loop_.Post([this, alive, ended, failed] {
        if (alive.lock() && handle_ && ended == entryId_) OnTrackEnded(failed);
      });
      break;
    }
    case MPV_EVENT_SHUTDOWN: {
      std::weak_ptr<int> alive = alive_;
      loop_.Post([this, alive] {
        if (alive.lock()) Shutdown();
      });
      break;
    }
    default:
      break;
  }
}

void MpvPlayer::OnTrackEnded(bool failed) {
  loaded_ = -1;
  entryId_ = -1;
  heldMs_.reset();
  failuresInRow_ = failed ? failuresInRow_ + 1 : 0;
  // A list of files that will not play stops after one round.
  std::optional<int32_t> next = failuresInRow_ >= list_.Length() ? std::nullopt : EntryAfterEnd();
  if (!next) {
    state_ = State::Stopped;
    failuresInRow_ = 0;
    return;
  }
  LoadEntry(*next);
}

void MpvPlayer::OnLoadAnswered(const mpv_event& e) {
  const int64_t id = e.error < 0 ? -1 : LoadedEntryId(static_cast<const mpv_event_command*>(e.data)->result);
  // The newest load keeps mpv busy until its file plays or ends, even when
  // the adapter stopped it meanwhile.
  if (e.reply_userdata == loadsAsked_) {
    newestLoadId_ = id;
    if (id < 0) mpvBusy_ = false;
  }
  if (awaitedLoad_ == 0 || e.reply_userdata != awaitedLoad_) return;  // a load since replaced, or a stop
  awaitedLoad_ = 0;
  if (e.error < 0) {
    if (list_.Has(loaded_)) Warn("WARNING! PLAYER: cannot play: " + list_.Entries()[static_cast<size_t>(loaded_)].path);
    state_ = State::Stopped;
    loaded_ = -1;
    entryId_ = -1;
    return;
  }
  entryId_ = id;
}

// "loadfile" answers with the entry it added; -1 when it names none.
int64_t MpvPlayer::LoadedEntryId(const mpv_node& answer) {
  if (answer.format != MPV_FORMAT_NODE_MAP || !answer.u.list) return -1;
  for (int i = 0; i < answer.u.list->num; ++i)
    if (std::string_view(answer.u.list->keys[i]) == "playlist_entry_id" &&
        answer.u.list->values[i].format == MPV_FORMAT_INT64)
      return answer.u.list->values[i].u.int64;
  return -1;
}

void MpvPlayer::StopForAudioOutput() {
  const std::string which = audioOutput_.empty() ? "no audio output opens (mpv tried each it knows)"
                                                 : "the audio output \"" + audioOutput_ + "\" does not open";
  const std::string reason = which + ", so nothing can play; choose one with ao= in mpv.conf";
  Warn("ERROR: PLAYER: " + reason);
  StopTrack();
  failuresInRow_ = 0;
  if (outputFailureShown_) return;
  outputFailureShown_ = true;
  // Shown from the loop's next round, not from inside the drain of mpv's events.
  std::weak_ptr<int> alive = alive_;
  loop_.Post([alive, reason] {
    if (alive.lock()) app().draw.Dimmer.ErrorScr("Dashwright player error!", "No sound output", reason, -1);
  });
}

std::optional<int32_t> MpvPlayer::EntryAfterEnd() {
  const int32_t n = list_.Length();
  if (n == 0) return std::nullopt;
  if (shuffle_) return std::uniform_int_distribution<int32_t>(0, n - 1)(random_);
  if (list_.Cursor() + 1 < n) return list_.Cursor() + 1;
  if (repeat_) return 0;
  return std::nullopt;
}

// ---- playing ----

bool MpvPlayer::SetProperty(const char* name, int format, void* data) {
  if (!handle_) return false;
  const auto as = static_cast<mpv_format>(format);
  if (mpvBusy_) return mpv_->set_property_async(handle_, 0, name, as, data) >= 0;
  return mpv_->set_property(handle_, name, as, data) >= 0;
}

bool MpvPlayer::RunCommand(const char** args) {
  if (!handle_) return false;
  if (mpvBusy_) return mpv_->command_async(handle_, 0, args) >= 0;
  return mpv_->command(handle_, args) >= 0;
}

bool MpvPlayer::SetFlag(const char* name, bool on) {
  int flag = on ? 1 : 0;
  return SetProperty(name, MPV_FORMAT_FLAG, &flag);
}

// A line-input item ("line://" and its parameters) plays the ALSA capture
// device "radioaudio" names; anything else is played as it stands.
std::string MpvPlayer::PlayableUrl(const std::string& path) {
  if (!text::ToLower(path).starts_with("line://")) return path;
  const std::string device(text::TrimSpaces(app().shell.radioaudio));
  return "av://alsa:" + (device.empty() ? std::string("default") : device);
}

void MpvPlayer::LoadEntry(int32_t index, std::optional<int32_t> startMs, bool keepPause) {
  if (!handle_ || !list_.Has(index)) return;
  list_.Select(index);
  const std::string path = list_.Entries()[static_cast<size_t>(index)].path;
  if (autoEq_)
    if (auto saved = autoEqTable_.For(path)) {
      eq_ = *saved;
      ApplyEqualizer();
    }
  const bool paused = keepPause && state_ == State::Paused;
  SetFlag("pause", paused);

  std::string options = startMs ? "start=" + SecondsText(*startMs) : std::string();
  mpv_node items[4];
  char* keys[4] = {const_cast<char*>("name"), const_cast<char*>("url"), const_cast<char*>("flags"),
                   const_cast<char*>("options")};
  const std::string url = PlayableUrl(path);
  const char* values[4] = {"loadfile", url.c_str(), "replace", options.c_str()};
  for (int i = 0; i < 4; ++i) {
    items[i].format = MPV_FORMAT_STRING;
    items[i].u.string = const_cast<char*>(values[i]);
  }
  mpv_node_list map{startMs ? 4 : 3, items, keys};
  mpv_node command;
  command.format = MPV_FORMAT_NODE_MAP;
  command.u.list = &map;
  // Asked without waiting: the answer, naming the entry mpv added, comes
  // back as an event before any event of that entry (OnLoadAnswered).
  if (mpv_->command_node_async(handle_, ++loadsAsked_, &command) < 0) {
    Warn("WARNING! PLAYER: cannot play: " + path);
    state_ = State::Stopped;
    loaded_ = -1;
    entryId_ = -1;
    awaitedLoad_ = 0;
    return;
  }
  awaitedLoad_ = loadsAsked_;
  newestLoadId_ = -1;
  mpvBusy_ = true;
  loaded_ = index;
  entryId_ = -1;
  fileReady_ = false;
  exactSeekSent_ = false;
  heldMs_ = startMs;
  heldLanded_ = false;
  duration_ = 0;
  state_ = paused ? State::Paused : State::Playing;
}

std::string MpvPlayer::Status() {
  switch (state_) {
    case State::Playing: return "PLAYING";
    case State::Paused: return "PAUSED";
    case State::Stopped: break;
  }
  return "STOPPED";
}

void MpvPlayer::Play() {
  if (list_.Length() == 0 || !EnsureHandle()) return;
  if (loaded_ == list_.Cursor() && state_ != State::Stopped) {
    if (state_ == State::Paused && SetFlag("pause", false)) {
      state_ = State::Playing;
      if (heldLanded_) heldMs_.reset();
      heldLanded_ = false;
    }
    return;
  }
  // A position asked for while stopped is where the file starts.
  LoadEntry(list_.Cursor(), state_ == State::Stopped ? heldMs_ : std::nullopt);
}

void MpvPlayer::Pause() {
  if (state_ == State::Playing && SetFlag("pause", true)) state_ = State::Paused;
}

void MpvPlayer::StopTrack() {
  const char* stop[] = {"stop", nullptr};
  RunCommand(stop);
  state_ = State::Stopped;
  loaded_ = -1;
  entryId_ = -1;
  awaitedLoad_ = 0;
  fileReady_ = false;
  heldMs_.reset();
  duration_ = 0;
}

void MpvPlayer::StepTo(int32_t index) {
  if (state_ == State::Stopped) list_.Select(index);
  else LoadEntry(index);
}

void MpvPlayer::NextTrack() {
  const int32_t n = list_.Length();
  if (n == 0) return;
  int32_t i = list_.Cursor() + 1;
  if (i >= n) {
    if (!repeat_) return;
    i = 0;
  }
  StepTo(i);
}

void MpvPlayer::PrevTrack() {
  const int32_t n = list_.Length();
  if (n == 0) return;
  int32_t i = list_.Cursor() - 1;
  if (i < 0) {
    if (!repeat_) return;
    i = n - 1;
  }
  StepTo(i);
}

void MpvPlayer::FastForward() {
  if (!handle_ || state_ == State::Stopped) return;
  int64_t target = static_cast<int64_t>(GetTrackPosition()) + kSeekStepMs;
  if (const int32_t length = GetTrackLength(); length > 0) target = std::min<int64_t>(target, length);
  SetTrackPosition(ClampToInt32(target));
}

void MpvPlayer::FastRewind() {
  if (!handle_ || state_ == State::Stopped) return;
  SetTrackPosition(ClampToInt32(std::max<int64_t>(0, static_cast<int64_t>(GetTrackPosition()) - kSeekStepMs)));
}

void MpvPlayer::PlayItem(int32_t& index) {
  index = list_.Nearest(index);
  if (list_.Length() == 0 || !EnsureHandle()) return;
  LoadEntry(index);
}

void MpvPlayer::SetPlaylistPos(int32_t index) { list_.Select(index); }

// ---- positions ----

int32_t MpvPlayer::MpvPosition() {
  double seconds = 0;
  if (mpv_->get_property(handle_, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0 || !std::isfinite(seconds)) return 0;
  return ClampToInt32(std::llround(seconds * 1000));
}

int32_t MpvPlayer::GetTrackPosition() {
  if (!handle_ && !started_) return 0;
  if (heldMs_) return *heldMs_;
  if (state_ == State::Stopped || Opening()) return 0;  // an opening file stands at its start
  return MpvPosition();
}

void MpvPlayer::Seek(int32_t ms) {
  const std::string seconds = SecondsText(ms);
  const char* seek[] = {"seek", seconds.c_str(), "absolute+exact", nullptr};
  RunCommand(seek);
  exactSeekSent_ = true;
  heldLanded_ = false;
}

void MpvPlayer::SetTrackPosition(int32_t position) {
  if (!handle_ && !started_) return;
  const int32_t ms = std::max(0, position);
  heldMs_ = ms;
  if (state_ == State::Stopped) return;  // kept for the next Play
  // A file still opening cannot seek: it is opened again at the position.
  if (fileReady_) Seek(ms);
  else LoadEntry(loaded_, ms, true);
}

int32_t MpvPlayer::GetTrackLength() {
  if (!handle_ || state_ == State::Stopped || !std::isfinite(duration_)) return 0;
  return ClampToInt32(std::llround(duration_ * 1000));
}

void MpvPlayer::GetResumeData(int32_t& index, int32_t& position) {
  index = list_.Cursor();
  position = GetTrackPosition();
}

// ---- volume and equaliser ----

void MpvPlayer::ApplyVolume() {
  if (!handle_) return;
  double percent = volume_ * 100.0 / 255.0;
  SetProperty("volume", MPV_FORMAT_DOUBLE, &percent);
}

void MpvPlayer::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, 255);
  ApplyVolume();
}

void MpvPlayer::ApplyEqualizer() {
  if (!handle_) return;
  const std::string chain = eqOn_ ? eq_.FilterChain() : std::string();
  const char* text = chain.c_str();
  SetProperty("af", MPV_FORMAT_STRING, &text);
}

void MpvPlayer::SetPreAmp(int32_t level) {
  eq_.preamp = Equalizer::Clamp(level);
  if (eqOn_) ApplyEqualizer();
}

int32_t MpvPlayer::GetEQ(int32_t band) {
  if (band < 0 || band >= Equalizer::kBands) throw std::out_of_range("no equaliser band " + std::to_string(band));
  return eq_.bands[static_cast<size_t>(band)];
}

void MpvPlayer::SetEQ(int32_t band, int32_t level) {
  if (band < 0 || band >= Equalizer::kBands) return;
  eq_.bands[static_cast<size_t>(band)] = Equalizer::Clamp(level);
  if (eqOn_) ApplyEqualizer();
}

void MpvPlayer::SetEQEnabled(bool on) {
  eqOn_ = on;
  ApplyEqualizer();
}

void MpvPlayer::SaveEQ(const std::string& path) {
  if (!autoEqTable_.Set(path, eq_)) {
    Warn("WARNING! PLAYER: a path holding a line end gets no equaliser");
    return;
  }
  if (!autoEqTable_.Save(ConfigPath("autoeq.ini")))
    Warn("WARNING! PLAYER: cannot write autoeq.ini");
}

// ---- the list ----

void MpvPlayer::Warn(const std::string& text) { WriteDebugLog(text); }

void MpvPlayer::ListChanged() {
  std::string error;
  if (!platform::WriteFileAtomic(WinampPlaylistPath(), list_.M3UText(), &error))
    Warn("WARNING! PLAYER: cannot write the play list file: " + error);
}

std::string MpvPlayer::list(int32_t index) {
  return list_.Has(index) ? list_.Entries()[static_cast<size_t>(index)].path : std::string();
}

// mpv reads no tags for the list: the title an M3U list gave, if any.
std::string MpvPlayer::Tag(int32_t index, const std::string& /*format*/) {
  return list_.Has(index) ? list_.Entries()[static_cast<size_t>(index)].title : std::string();
}

void MpvPlayer::DelItem(int32_t index) {
  if (!list_.Has(index)) return;
  if (index == loaded_ && state_ != State::Stopped) StopTrack();
  list_.Remove(index);
  if (loaded_ > index) --loaded_;
  ListChanged();
}

void MpvPlayer::ClearPlaylist() {
  if (state_ != State::Stopped) StopTrack();
  list_.Clear();
  ListChanged();
}

void MpvPlayer::AddItem(const std::string& path) {
  list_.Add(path, app().shell.audiofiles, [this](const std::string& t) { Warn(t); });
  ListChanged();
}

void MpvPlayer::ReplacePlaylist(const std::vector<std::string>& paths) {
  if (state_ != State::Stopped) StopTrack();
  list_.Clear();
  list_.AddAll(paths, app().shell.audiofiles, [this](const std::string& t) { Warn(t); });
  ListChanged();
}

void MpvPlayer::SavePlaylist(const std::string& path) {
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return;
  std::string error;
  if (!platform::WriteFileAtomic(paths::ToSlashes(path), list_.M3UText(), &error))
    Warn("WARNING! PLAYER: cannot write " + path + ": " + error);
}

// ---- commands and labels ----

void MpvPlayer::ExCMD(const std::string& command) {
  // Only these words: mpv's own command set can start programs.
  const std::string word = text::ToLower(text::TrimSpaces(command));
  const int32_t n = list_.Length();
  if (word == "cuenext") {
    if (n == 0) return;
    if (list_.Cursor() + 1 < n) list_.Select(list_.Cursor() + 1);
    else if (repeat_) list_.Select(0);
  } else if (word == "cueprev") {
    if (n == 0) return;
    if (list_.Cursor() > 0) list_.Select(list_.Cursor() - 1);
    else if (repeat_) list_.Select(n - 1);
  } else if (word == "play") {
    Play();
  } else if (word == "pause") {
    Pause();
  } else if (word == "stop") {
    StopTrack();
  } else if (word == "next") {
    NextTrack();
  } else if (word == "prev") {
    PrevTrack();
  } else {
    Warn("WARNING! PLAYER: command not supported: " + command);
  }
}

std::string MpvPlayer::Khz() {
  int64_t rate = 0;
  // An opening file has no rates yet.
  if (!handle_ || state_ == State::Stopped || Opening() ||
      mpv_->get_property(handle_, "audio-params/samplerate", MPV_FORMAT_INT64, &rate) < 0)
    throw std::runtime_error("no sample rate");
  return std::to_string(std::llround(std::nearbyint(rate / 1000.0)));
}

std::string MpvPlayer::Kbps() {
  double bits = 0;
  if (!handle_ || state_ == State::Stopped || Opening() ||
      mpv_->get_property(handle_, "audio-bitrate", MPV_FORMAT_DOUBLE, &bits) < 0 || !std::isfinite(bits))
    throw std::runtime_error("no bit rate");
  return std::to_string(std::llround(std::nearbyint(bits / 1000.0)));
}

}  // namespace dw
