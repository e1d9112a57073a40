#pragma once
// Opening plug-in libraries. Only what lies in the plug-ins folder is ever
// loaded, and only when no other user can have put it there: the library
// file and every folder from the plug-ins folder down to it must be owned by
// us or root and writable by nobody else. The file is opened once, checked
// on that open descriptor and loaded through it, so the bytes checked are
// the bytes loaded.
#include <optional>
#include <string>

struct dw_plugin_about;

namespace dw {

// Why no other user may have changed that file or folder, or nullopt when
// it is safe ("writable by its group", "owned by user 1001"); also when it
// cannot be read ("cannot be read: ..."). Follows symbolic links.
std::optional<std::string> PluginPathUnsafe(const std::string& path);

struct PluginLibraryOpen {
  void* handle = nullptr;   // the loaded library; nullptr when not loaded
  std::string refused;      // why it was not opened (unsafe), else ""
  std::string loadError;    // why it would not load, else ""
};

// Loads the library file. A library stays loaded for the rest of the run
// (plug-ins may leave pointers into it anywhere); loading the same file
// again answers the same library.
PluginLibraryOpen OpenPluginLibrary(const std::string& path);

// The library's own description, when it exports one.
const dw_plugin_about* PluginLibraryAbout(void* handle);
// Whether it exports dw_plugin_info at all (which is not called).
bool PluginLibraryHasAbout(void* handle);
// Its creation function, or nullptr.
void* PluginLibraryCreate(void* handle);

}  // namespace dw
