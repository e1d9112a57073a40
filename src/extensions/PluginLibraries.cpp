#include "extensions/PluginLibraries.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include <dashwright/dw_plugin.h>

#include "platform/system/RegularFile.h"

namespace dw {

namespace {

std::optional<std::string> PluginStatUnsafe(const struct stat& st) {
  if (st.st_mode & S_IWOTH) return "writable by every user";
  if (st.st_mode & S_IWGRP) return "writable by its group";
  if (st.st_uid != 0 && st.st_uid != geteuid()) return "owned by user " + std::to_string(st.st_uid);
  return std::nullopt;
}

// Every library loaded, by the file it came from. Its descriptor stays open
// with it: the loader knows a library by the "/proc/self/fd/N" name it was
// loaded under, and by the file's device and inode, so neither may come to
// name another file while the library is loaded, which is for good.
struct HeldPluginLibrary {
  void* handle = nullptr;
  int fd = -1;
};

std::mutex& HeldPluginLibrariesLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::pair<dev_t, ino_t>, HeldPluginLibrary>& HeldPluginLibraries() {
  static auto* held = new std::map<std::pair<dev_t, ino_t>, HeldPluginLibrary>;
  return *held;
}

// The loader's message names the descriptor; the user knows the file.
std::string PluginLoadError(const std::string& fdPath, const std::string& file) {
  const char* error = dlerror();
  std::string text = error ? error : "unknown error";
  if (size_t at = text.find(fdPath); at != std::string::npos) text.replace(at, fdPath.size(), file);
  return text;
}

}  // namespace

std::optional<std::string> PluginPathUnsafe(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return std::string("cannot be read: ") + std::strerror(errno);
  return PluginStatUnsafe(st);
}

PluginLibraryOpen OpenPluginLibrary(const std::string& path) {
  PluginLibraryOpen result;
  // Opened as the other readers of the user's folders open a file: a FIFO
  // in a plug-in's place must not hold the start-up.
  platform::RegularFile file(path);
  if (file.GetStatus() == platform::RegularFile::Status::NotRegular) {
    result.refused = "not a file";
    return result;
  }
  if (!file.IsOpen()) {
    result.refused = std::string("cannot be read: ") + std::strerror(file.OpenErrno());
    return result;
  }
  const int fd = file.Release();
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    close(fd);
    result.refused = "not a file";
    return result;
  }
  if (auto unsafe = PluginStatUnsafe(st)) {
    close(fd);
    result.refused = *unsafe;
    return result;
  }
  std::lock_guard guard(HeldPluginLibrariesLock());
  auto& held = HeldPluginLibraries();
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  if (auto it = held.find(key); it != held.end()) {
    close(fd);
    result.handle = it->second.handle;
    return result;
  }
  const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
  dlerror();
  void* handle = dlopen(fdPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    result.loadError = PluginLoadError(fdPath, path);
    close(fd);
    return result;
  }
  held[key] = {handle, fd};
  result.handle = handle;
  return result;
}

const dw_plugin_about* PluginLibraryAbout(void* handle) {
  auto info = reinterpret_cast<dw_plugin_info_fn>(dlsym(handle, "dw_plugin_info"));
  return info ? info() : nullptr;
}

bool PluginLibraryHasAbout(void* handle) { return dlsym(handle, "dw_plugin_info") != nullptr; }

void* PluginLibraryCreate(void* handle) { return dlsym(handle, "dw_plugin_create"); }

}  // namespace dw
