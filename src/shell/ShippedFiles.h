#pragma once
// Where the program finds the files it ships with when it is installed
// (`cmake --install`): bin/ holds the programs, share/dashwright/ beside it
// the skin, the demo data and the pictures. Defined with the other folder
// builders in FileManager.cpp.
#include <string>
#include <string_view>

namespace dw {

// The installed share folder, "<program folder>/../share/dashwright/".
std::string SharedFolder();
// A file the program ships with (weather/<code>.png, MAPPOINTERS/<name>.bmp),
// named as under the program folder: the program folder's file when it is
// there (the build folder, a program folder of its own), else the installed
// one under SharedFolder(), else the program folder's path all the same (a
// missing file is then reported by that name). Asks the file system.
std::string ShippedFilePath(std::string_view name);

}  // namespace dw
