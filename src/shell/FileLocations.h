#pragma once
// Where the program's files lie: settled once by InitFileManager, read-only
// afterwards.
#include <string>

namespace dw {

enum class FileModes {
  Profile,  // settings, data and caches under the user's documents folder
  Legacy,   // everything in the program folder (dw.ini lies there)
};

struct FileLocations {
  std::string mypath;       // the running program's folder, ending in "/"
  FileModes FileMode = FileModes::Profile;
  std::string ProfilePath;  // documents folder followed by "/Dashwright/"
};

}  // namespace dw
