#pragma once
// A plug-ins folder of real plug-in libraries: copies of the scriptable test
// plug-in (or the example) under the names a test gives, folders 0755,
// files 0644, as an installation would leave them. A copy "a.so" is the
// plug-in "a"; "<stem>.script" beside it changes what the library says of
// itself, and answers.ini in the plug-in's data folder scripts its answers
// (see tests/extensions/ScriptPlugin.c).
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/Text.h"

namespace dw::test {

// Whether a file is mapped into this process: a library that was never
// opened is not.
inline bool MappedIntoProcess(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  const std::string all((std::istreambuf_iterator<char>(maps)), {});
  return all.find(file) != std::string::npos;
}

class PluginFolder {
 public:
  // root: the plug-ins folder; data: the folder plug-in data folders lie in
  // (the profile's "Plugins/").
  PluginFolder(std::string root, std::string data) : root_(std::move(root)), data_(std::move(data)) {
    MakeFolder(root_);
  }

  const std::string& Root() const { return root_; }

  // Copies a plug-in library to rel (below the plug-ins folder), mode as given.
  std::string Install(const std::string& rel, const std::string& library = DW_SCRIPT_PLUGIN, mode_t mode = 0644) {
    const std::filesystem::path to = std::filesystem::path(root_) / rel;
    MakeFolder(to.parent_path().string());
    std::filesystem::copy_file(library, to, std::filesystem::copy_options::overwrite_existing);
    ::chmod(to.c_str(), mode);
    return to.string();
  }
  // Writes a small text file below the plug-ins folder (a manifest, a
  // ".script" file, bytes that are no library).
  std::string Write(const std::string& rel, const std::string& bytes, mode_t mode = 0644) {
    const std::filesystem::path to = std::filesystem::path(root_) / rel;
    MakeFolder(to.parent_path().string());
    WriteFile(to.string(), bytes);
    ::chmod(to.c_str(), mode);
    return to.string();
  }
  // The answers plug-in name gives (its answers.ini), calls recorded.
  void Answers(const std::string& name, const std::string& lines) const {
    MakeFolder(DataFolder(name));
    WriteFile(DataFolder(name) + "answers.ini", "record=1\n" + lines);
  }
  // What plug-in name was asked, one "member|code[|more]" an entry.
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> out;
    if (auto lines = text::ReadLines(DataFolder(name) + "calls.txt")) out = *lines;
    return out;
  }
  void ClearCalls(const std::string& name) const { std::filesystem::remove(DataFolder(name) + "calls.txt"); }
  std::string DataFolder(const std::string& name) const { return data_ + name + "/"; }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static void MakeFolder(const std::string& path, mode_t mode = 0755) {
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), mode);
  }

 private:
  std::string root_;
  std::string data_;
};

}  // namespace dw::test
