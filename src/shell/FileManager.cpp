/*
 * Settles where the program's data, settings and caches live and builds paths from that.
 * InitFileManager has to run first: it fills the FileLocations shared through app(), which the
 * path builders read afresh on each call. Whether dw.ini is an ordinary file in the program folder
 * picks the mode, and the mode picks the root of the data, config and cache paths. The documents
 * folder comes from the environment, the password database and user-dirs.dirs. SetFolderVariables
 * and ApplyFolderDefaults then hand the settled folders to the settings.
 */
#include "shell/FileManager.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/ShippedFiles.h"
#include "shell/Text.h"

namespace dw {
namespace {

FileLocations& Files() { return app().files; }

// folder followed by name, with any "\" in the name turned into "/".
std::string Under(const std::string& folder, std::string_view name) {
  std::string r;
  r.reserve(folder.size() + name.size());
  r += folder;
  for (char c : name) r += (c == '\\') ? '/' : c;
  return r;
}

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The root "/" comes out empty, a case SharedFolder turns back into "/".
std::string WithoutTrailingSlashes(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsAbsolute(const char* p) { return p && p[0] == '/'; }

// $HOME when it names an absolute folder, else the password database's
// home; empty when neither knows one.
std::string HomeFolder() {
  const char* env = ::getenv("HOME");
  if (IsAbsolute(env)) return WithoutTrailingSlashes(env);
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
  // checked. The entry's texts lie in buf, so the folder is copied into a string before buf goes
  // away.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      IsAbsolute(found->pw_dir))
    return WithoutTrailingSlashes(found->pw_dir);
  return {};
}

std::string ConfigHome(const std::string& home) {
  const char* env = ::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over as if it were not set.
  if (IsAbsolute(env)) return WithoutTrailingSlashes(env);
  return home.empty() ? std::string() : home + "/.config";
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="..."
// holding "$HOME/..." or an absolute path. Empty when the file or the line
// is missing or the value has another shape.
std::string DocumentsFromUserDirs(const std::string& configHome, const std::string& home) {
  if (configHome.empty()) return {};
  auto lines = text::ReadLines(configHome + "/user-dirs.dirs");
  if (!lines) return {};
  static constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  std::string found;
  // The loop does not stop at a match: the last matching line decides, and one with an unusable
  // value clears what an earlier line gave.
  for (const auto& raw : *lines) {
    std::string_view line = text::TrimSpaces(raw);
    if (line.substr(0, kKey.size()) != kKey) continue;
    std::string_view value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // "$HOME" must be the whole value or be followed by "/". With home "/home/u", "$HOME/Texts"
    // gives "/home/u/Texts", while "$HOMES/x" counts as another shape and clears found.
    if (value.substr(0, 5) == "$HOME" && (value.size() == 5 || value[5] == '/')) {
      found = home.empty() ? std::string() : home + std::string(value.substr(5));
    } else if (!value.empty() && value.front() == '/') {
      found = std::string(value);
    } else {
      found.clear();
    }
  }
  return WithoutTrailingSlashes(found);
}

}  // namespace

std::string ProgramFolder() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink adds no terminating zero and cuts a long path without an error, so a result that
  // fills the buffer is treated as a failure.
  if (n > 0 && static_cast<size_t>(n) < buf.size()) {
    std::string exe(buf.data(), static_cast<size_t>(n));
    // Keeps the last slash: "/opt/dw/dw" gives "/opt/dw/".
    return exe.substr(0, exe.rfind('/') + 1);
  }
  // Without /proc the folder the program was started in stands in.
  if (::getcwd(buf.data(), buf.size())) return WithTrailingSlash(buf.data());
  return {};
}

std::string GetSpecialFolder(int32_t csidl) {
  const std::string home = HomeFolder();
  const std::string configHome = ConfigHome(home);
  std::string folder;
  if (csidl == CSIDL_APPDATA) {
    folder = configHome;
  } else if (csidl == CSIDL_PERSONAL) {
    folder = DocumentsFromUserDirs(configHome, home);
    if (folder.empty() && !home.empty()) folder = home + "/Documents";
  }
  return folder;
}

void InitFileManager() { InitFileManager(ProgramFolder(), GetSpecialFolder(CSIDL_PERSONAL)); }

void InitFileManager(std::string_view programFolder, std::string_view documentsFolder) {
  FileLocations& f = Files();
  f.mypath = WithTrailingSlash(std::string(programFolder));
  auto ini = paths::Resolve("dw.ini", f.mypath);
  // A folder named dw.ini does not count and leaves the mode at Profile.
  f.FileMode = (ini && IsOrdinaryFile(*ini)) ? FileModes::Legacy : FileModes::Profile;
  // Without a documents folder the profile lives beside the program, never
  // in the file system's root.
  std::string documents = WithoutTrailingSlashes(std::string(documentsFolder));
  if (documents.empty()) documents = WithoutTrailingSlashes(f.mypath);
  f.ProfilePath = documents + "/Dashwright/";
  // Legacy mode keeps its caches in the program folder itself, so there is nothing to make.
  // CacheFolder below reads FileMode and ProfilePath, so both must be settled by this point.
  if (f.FileMode == FileModes::Legacy) return;
  // Only the cache folder is made, one level, and only inside an existing
  // profile; a failure shows later, when a cache file cannot be written.
  const std::string cache = CacheFolder();
  if (!paths::FolderExists(cache) && paths::FolderExists(f.ProfilePath))
    ::mkdir(cache.c_str(), 0777);
}

// WriteDebugLog drops entries while debugmode is off or mypath is empty, so these lines appear
// only when called after both are set.
void LogFileManager() {
  const FileLocations& f = Files();
  WriteDebugLog(std::string("FileManager: FileMode = ") +
                (f.FileMode == FileModes::Legacy ? "Legacy" : "Profile"));
  WriteDebugLog("FileManager: mypath = " + f.mypath);
  WriteDebugLog("FileManager: ProfilePath = " + f.ProfilePath);
}

std::string AppPath(std::string_view name) { return Under(Files().mypath, name); }
std::string AppFilePath(std::string_view name) { return AppPath(name); }
std::string AppFolderPath(std::string_view name) { return AppPath(name); }

std::string SharedFolder() {
  // The program folder's parent; the root's own when it has none.
  const std::string program = WithoutTrailingSlashes(Files().mypath);
  const std::size_t cut = program.rfind('/');
  // The cut keeps the parent's slash: "/opt/dw/" gives "/opt/share/dashwright/".
  return (cut == std::string::npos ? std::string("/") : program.substr(0, cut + 1)) + "share/dashwright/";
}

// A copy beside the program wins over the one in the shared folder. When neither resolves, the
// path beside the program is returned all the same, so a result does not prove that the file
// exists.
std::string ShippedFilePath(std::string_view name) {
  const std::string beside = AppPath(name);
  if (paths::Resolve(beside)) return beside;
  if (std::optional<std::string> installed = paths::Resolve(Under(SharedFolder(), name))) return *installed;
  return beside;
}

// In Legacy mode the data, config and cache folders are one and the same, so a name given to
// DataPath, ConfigPath and CachePath means a single file there, but three different files in
// Profile mode.
std::string DataPath(std::string_view name) {
  const FileLocations& f = Files();
  return Under(f.FileMode == FileModes::Legacy ? f.mypath : f.ProfilePath, name);
}
std::string LogFilePath(std::string_view name) { return DataPath(name); }

std::string ConfigFolder() {
  const FileLocations& f = Files();
  return f.FileMode == FileModes::Legacy ? f.mypath : f.ProfilePath + "Config/";
}
std::string CacheFolder() {
  const FileLocations& f = Files();
  return f.FileMode == FileModes::Legacy ? f.mypath : f.ProfilePath + "Cache/";
}
std::string ConfigPath(std::string_view name) { return Under(ConfigFolder(), name); }
std::string CachePath(std::string_view name) { return Under(CacheFolder(), name); }
std::string ProfileFilePath(std::string_view name) { return Under(Files().ProfilePath, name); }

PlaylistFilePlaces WinampPlaylistPlaces() {
  std::string appData = GetSpecialFolder(CSIDL_APPDATA);
  if (appData.empty()) appData = WithoutTrailingSlashes(Files().mypath);
  PlaylistFilePlaces places;
  places.own = appData + "/winamp/winamp.m3u";
  const ShellState& s = app().shell;
  // Without a player folder the list lives with the other caches.
  places.fallback =
      s.winamppath.empty() ? CachePath("winamp.m3u") : paths::MapDrive(s.winamppath, s.drivemap) + "winamp.m3u";
  return places;
}

std::string WinampPlaylistPath() {
  PlaylistFilePlaces places = WinampPlaylistPlaces();
  // Something other than an ordinary file at the first place does not count. The fallback is
  // returned without a check.
  if (auto found = paths::Resolve(places.own); found && IsOrdinaryFile(*found)) return *found;
  return std::move(places.fallback);
}

// Variables gets the folders as they are now; after another InitFileManager this must run again,
// or scripts of old values remain there.
void SetFolderVariables() {
  VariableStore& v = app().shell.Variables;
  v.Set("dwpath", AppFolderPath(""));
  v.Set("dwdatapath", DataPath(""));
  v.Set("dwconfigpath", ConfigFolder());
  v.Set("dwcachepath", CacheFolder());
}

DefaultFolders DefaultFoldersFromFileManager() { return {AppFolderPath(""), DataPath("")}; }

void ApplyFolderDefaults() { ApplyDefaults(app().shell, DefaultFoldersFromFileManager()); }

}  // namespace dw
