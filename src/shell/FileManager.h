#pragma once
// modFileManager: settles the program's folders once at start-up and then
// hands out complete paths. The builders only join texts and touch no disk.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/Settings.h"

namespace dw {

// The two special folders the system asks for.
constexpr int32_t CSIDL_PERSONAL = 5;  // the user's documents folder
constexpr int32_t CSIDL_APPDATA = 26;  // the user's application-data folder

// Settles mypath, FileMode and ProfilePath from the running program's folder
// and the documents folder; in Profile mode creates the Cache folder when
// the profile folder exists. Writes nothing to the log (it is not set up yet).
void InitFileManager();
// The same from given folders (a restart in-process, and tests). An empty
// documentsFolder means none could be found: the program folder stands in.
void InitFileManager(std::string_view programFolder, std::string_view documentsFolder);

// Three "FileManager: " lines to the debug log.
void LogFileManager();

// The folder of the running program, ending in "/"; the current folder when
// the system cannot tell.
std::string ProgramFolder();

// CSIDL_PERSONAL: the XDG documents folder (user-dirs.dirs, else
// $HOME/Documents). CSIDL_APPDATA: $XDG_CONFIG_HOME, else ~/.config.
// Without a trailing "/"; empty for any other number or when no home folder
// can be found.
std::string GetSpecialFolder(int32_t csidl);

// The builders: a folder followed by the caller's name ("\" in the name
// becomes "/"); no separator is added.
std::string AppPath(std::string_view name);         // program folder
std::string AppFilePath(std::string_view name);     // same as AppPath
std::string AppFolderPath(std::string_view name);   // same as AppPath
std::string DataPath(std::string_view name);        // data folder
std::string LogFilePath(std::string_view name);     // same as DataPath
std::string ConfigPath(std::string_view name);      // config folder
std::string CachePath(std::string_view name);       // cache folder
std::string ProfileFilePath(std::string_view name); // profile folder, both modes
std::string ConfigFolder();
std::string CacheFolder();

// The player's playlist: winamp/winamp.m3u under the application-data folder
// when that file exists, else `winamppath` followed by "winamp.m3u", or the
// cache folder's winamp.m3u when `winamppath` is empty. Asks the file system
// on every call.
std::string WinampPlaylistPath();
// The two places WinampPlaylistPath chooses between, as the settings name
// them (nothing is looked up): the application-data one, and the one taken
// when that file does not exist.
struct PlaylistFilePlaces {
  std::string own;
  std::string fallback;
  bool operator==(const PlaylistFilePlaces&) const = default;
};
PlaylistFilePlaces WinampPlaylistPlaces();

// Sets "dwpath", "dwdatapath", "dwconfigpath" and "dwcachepath" in
// Variables to the four folders (the start-up does this right after
// InitFileManager).
void SetFolderVariables();

// The folders that settings defaults are built from.
DefaultFolders DefaultFoldersFromFileManager();
// Gives the typed settings their defaults, path defaults under the settled
// folders (the start-up, before it reads dw.ini).
void ApplyFolderDefaults();

}  // namespace dw
