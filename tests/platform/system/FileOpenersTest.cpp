// Every file the program opens from a folder a user or a skin controls goes
// through RegularFile, which never blocks and refuses anything but an
// ordinary file. This reads the sources and fails on any other open of a
// file by name, except in the few places below, each opening something no
// user folder holds (the kernel's files, devices, folders) or guarding the
// open as RegularFile does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace dw::test {
namespace {

// The files that may open by name on their own, and why.
const std::map<std::string, std::string>& AllowedOpeners() {
  static const std::map<std::string, std::string> allowed = {
      {"src/platform/system/RegularFile.cpp", "the opener every reader goes through"},
      {"src/extensions/PluginGuard.cpp",
       "the crash handler appends to debug.txt with signal-safe calls only: non-blocking, ordinary files only"},
      {"src/startup/InstanceLock.cpp", "the lock in the program's private runtime folder, never through a link"},
      {"src/platform/system/LinuxCdDoor.cpp", "the CD drive's device, non-blocking"},
      {"src/platform/system/AtomicFile.cpp", "/proc/self/status, and a folder (O_DIRECTORY) synced after a rename"},
      {"src/platform/system/FolderSaveVolume.cpp", "a folder (O_DIRECTORY)"},
      {"src/platform/system/FolderNames.h", "a folder (O_DIRECTORY) to list its names"},
      {"src/platform/system/StartupTrace.cpp", "/proc/self/stat"},
      {"src/platform/system/SystemMemoryReader.cpp", "/proc/meminfo"},
      {"src/navigation/sensors/CpuMeter.cpp", "/proc/stat"},
      {"src/navigation/sensors/HwmonSensors.cpp", "the kernel's sensor files, non-blocking"},
      {"src/navigation/serial/TermiosDevice.cpp", "a serial device, non-blocking"},
      {"src/values/OnlineProbe.cpp", "the kernel's route tables in /proc"},
      {"src/platform/system/SocketOwners.cpp", "the kernel's socket tables in /proc/net"},
      {"src/playback/player/MpvPlayer.cpp", "the player library in the system's folders, non-blocking, ordinary only"},
      {"src/radio/SharkRecorder.cpp", "a new recording, created exclusively (never opens what is there)"},
      {"src/radio/device/V4l2UsbReset.cpp", "the kernel's USB device files"},
      {"src/radio/device/V4l2Io.cpp", "the radio device"},
  };
  return allowed;
}

// A call that opens a file by name: open(), openat(), creat(), fopen(),
// freopen() (not a member's open, nor dlopen or opendir), or a file stream.
const std::regex& OpenCall() {
  static const std::regex call(
      R"((^|[^A-Za-z0-9_.>])(std::|::)?(open|open64|openat|creat|fopen|freopen)\s*\()"
      R"(|std::(basic_)?(i|o)?fstream\b|std::filebuf\b)");
  return call;
}

bool IsCommentLine(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && (line.compare(first, 2, "//") == 0 || line[first] == '*');
}

// "file:line: text" for every open call in the sources, by file.
std::map<std::string, std::vector<std::string>> OpenCallsIn(const std::filesystem::path& root) {
  std::map<std::string, std::vector<std::string>> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c")) continue;
    const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (!IsCommentLine(line) && std::regex_search(line, OpenCall()))
        found[rel].push_back(rel + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(FileOpenersTest, OnlyTheListedPlacesOpenFilesOutsideRegularFile) {
  const std::map<std::string, std::vector<std::string>> found = OpenCallsIn(DW_SOURCE_DIR);
  ASSERT_FALSE(found.empty()) << "no open call found at all: the scan reads nothing";
  for (const auto& [file, calls] : found) {
    if (AllowedOpeners().contains(file)) continue;
    for (const std::string& call : calls)
      ADD_FAILURE() << call << "\n  opens a file outside platform::RegularFile (use RegularFile or ReadRegularFile)";
  }
  // A place that no longer opens anything leaves the list.
  for (const auto& [file, why] : AllowedOpeners())
    EXPECT_TRUE(found.contains(file)) << file << " is allowed (" << why << ") but opens nothing now";
}

TEST(FileOpenersTest, TheScanFindsEveryWayToOpenAndNoLookalike) {
  struct Case {
    const char* line;
    bool opens;
  };
  const Case cases[] = {
      {"  const int fd = ::open(path.c_str(), O_RDONLY);", true},
      {"  const int fd = open(path.c_str(), O_RDONLY);", true},
      {"  FILE* f = std::fopen(p, \"rb\");", true},
      {"  FILE* f = fopen (p, \"rb\");", true},
      {"  int d = openat(dir, name, O_RDONLY);", true},
      {"  std::ifstream in(path);", true},
      {"  std::ofstream(path) << text;", true},
      {"  std::fstream both(path);", true},
      {"  void* h = dlopen(path, RTLD_NOW);", false},
      {"  DIR* d = opendir(folder.c_str());", false},
      {"  stream.open(path);", false},
      {"  link->open(path);", false},
      {"  RegularFile file(path);  // replaces the open", false},
      {"  const bool Reopen(int x);", false},
      {"  std::FILE* stream = ::fdopen(file.Fd(), \"rb\");", false},
  };
  for (const Case& c : cases) EXPECT_EQ(std::regex_search(c.line, OpenCall()), c.opens) << c.line;
  EXPECT_TRUE(IsCommentLine("  // std::ifstream in(path);"));
  EXPECT_FALSE(IsCommentLine("  std::ifstream in(path);"));
}

}  // namespace
}  // namespace dw::test
