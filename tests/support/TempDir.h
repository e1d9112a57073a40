#pragma once
// A scratch folder per test, removed afterwards, with small helpers to write
// fixture files byte-exact.
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <string>
#include <string_view>

namespace dw::test {

class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
  // A scratch folder inside `parent`.
  explicit TempDir(const std::filesystem::path& parent) {
    std::random_device rd;
    path_ = parent / ("dwtest-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending in "/".
  std::string Path() const { return path_.string() + "/"; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

  // Writes bytes exactly as given, creating folders on the way.
  std::string Write(std::string_view name, std::string_view bytes) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  std::string Read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace dw::test
