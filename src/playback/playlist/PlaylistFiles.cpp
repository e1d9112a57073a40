#include "playback/playlist/PlaylistFiles.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "playback/playlist/M3UFile.h"
#include "playback/playlist/M3UPlaylists.h"
#include "playback/playlist/PlaylistCopy.h"
#include "playback/video/MpvOutsidePlayer.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/ProgramStarts.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kPlaylistFilesStep = "Playlist";

// The entry "addtolist" adds: the play list's selection where the screen
// shows one, else the entry the player is at.
std::optional<int32_t> CurrentEntry(SkinForm* screen) {
  if (screen && screen->ShowPL && screen->PL) return screen->PL->Value();
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  std::optional<int32_t> entry;
  if (player) Step(kPlaylistFilesStep, [&] { entry = player->GetPlaylistPos(); });
  return entry;
}

// The file's name with its extension, after its last folder separator.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The list file becomes the cache folder's videos.m3u; one that cannot be
// read leaves the videos.m3u there was.
void CopyToVideoList(const std::string& file, const std::string& videos) {
  const std::string from = NamedFileOnDisk(file);
  const platform::RegularFileRead read = platform::ReadRegularFile(from, kMaxListFileBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) {
    WriteDebugLog("ERROR: loadlist: cannot read " + from);
    return;
  }
  std::string error;
  if (!platform::WriteFileAtomic(videos, read.bytes, &error))
    WriteDebugLog("ERROR: loadlist: cannot write " + videos + ": " + error);
}

void PlayVideoList(const std::string& file) {
  const std::string videos = CachePath("videos.m3u");
  CopyToVideoList(file, videos);
  const ShellState& s = app().shell;
  if (s.builtinvideo) {
    // The built-in player starts at the list's first title.
    VideoForm& mp = app().screen.frmMP;
    mp.MovieNumber = 1;
    Step(kPlaylistFilesStep, [&] { mp.LoadMovie(); });
    mp.PlayMovie();
    return;
  }
  // The outside player gets our options and the list.
  const std::string program = OutsidePlayerProgram();
  WriteDebugLog("Shell: \"" + program + "\"");
  std::string why;
  if (StartProgramLine(OutsidePlayerLine({videos}), &why) < 0)
    WriteDebugLog("ERROR: loadlist: cannot start " + program + ": " + why);
}

// The bytes of the list file when it is the player's own list file, which
// the player writes at every change of its list.
std::optional<std::string> OwnListFileBytes(const std::string& onDisk) {
  const std::optional<std::string> own = paths::Resolve(WinampPlaylistPath());
  std::error_code error;
  if (!own || !std::filesystem::equivalent(onDisk, *own, error)) return std::nullopt;
  const platform::RegularFileRead read = platform::ReadRegularFile(onDisk, kMaxListFileBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) return std::nullopt;
  return read.bytes;
}

void LoadMusicList(SkinForm* screen, const std::string& file, const std::optional<std::string>& name, bool append) {
  PlayerState& p = app().player;
  const std::shared_ptr<PlayerAdapter> player = p.Player;
  const std::string onDisk = NamedFileOnDisk(file);
  if (!append) {
    // Emptying the player writes its own list file empty: loading that very
    // file puts its bytes back before the player reads it.
    const std::optional<std::string> own = OwnListFileBytes(onDisk);
    if (player) Step(kPlaylistFilesStep, [&] { player->ClearPlaylist(); });
    std::string error;
    if (own && !platform::WriteFileAtomic(onDisk, *own, &error))
      WriteDebugLog("ERROR: loadlist: cannot write " + onDisk + ": " + error);
    EmptyPlaylistCopy();
  }
  if (player) {
    Step(kPlaylistFilesStep, [&] { player->AddItem(onDisk); });
    Step(kPlaylistFilesStep, [&] { SavePlayerPlaylistFile(*player); });
  }
  // The titles are read again from the list file the player wrote.
  p.ForceFilePlaylist = true;
  p.PlaylistStale = true;
  p.PlaylistName = name ? *name : FileNameOf(file);
  if (player) Step(kPlaylistFilesStep, [&] {
    int32_t first = 0;
    player->PlayItem(first);
  });
  Step(kPlaylistFilesStep, [&] { ShowPlayListScreen(screen); });
}

}  // namespace

void SavePlaylistAs(const std::string& name) {
  std::string file = name;
  Step(kPlaylistFilesStep, [&] { SavePlaylistM3U(file, -1); });
}

bool AddEntryToListFile(SkinForm* screen, const std::string& name) {
  if (name.empty()) return false;
  const std::optional<int32_t> entry = CurrentEntry(screen);
  const PlayerState& p = app().player;
  if (!entry || *entry < 0 || static_cast<size_t>(*entry) >= p.PlaylistPaths.size()) return false;
  const auto i = static_cast<size_t>(*entry);
  const std::string& path = p.PlaylistPaths[i];
  // The empty play list's one slot names no file.
  if (path.empty()) return false;
  std::string out;
  AppendM3UEntry(out, path, i < p.PlaylistTitles.size() ? p.PlaylistTitles[i] : std::string());
  const std::string file = NamedFileOnDisk(name);
  std::string error;
  if (platform::AppendFileAtomic(file, out, kMaxListFileBytes, &error)) return true;
  WriteDebugLog("ERROR: addtolist: cannot add to " + file + ": " + error);
  return false;
}

void LoadListFile(SkinForm* screen, const std::string& file, const std::optional<std::string>& name, bool append) {
  if (file.empty()) return;
  if (app().touchlist.VideoIsActive) PlayVideoList(file);
  else if (app().radio.RadioIsActive) Step(kPlaylistFilesStep, [&] { app().player.Hooks.LoadRadioPresets(file); });
  else LoadMusicList(screen, file, name, append);
}

}  // namespace dw
