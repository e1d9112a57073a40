#include "media/MediaInfoDLL.h"

// The narrow-character (UTF-8 once "CharSet" is set) functions of the
// library, opened on first use.
#include "platform/system/MediaInfoLibrary.h"
#include "platform/system/RegularFile.h"

namespace dw::mediainfo {

Handle New() {
  const platform::MediaInfoLibrary* lib = platform::MediaInfo();
  Handle handle = lib ? lib->New() : nullptr;
  if (handle) lib->Option(handle, "CharSet", "UTF-8");
  return handle;
}

// A handle exists only when the library was opened. The library opens the
// file itself and would wait on a FIFO: only an ordinary file is passed on.
size_t Open(Handle handle, const std::string& path) {
  if (!handle || !platform::RegularFile(path).IsOpen()) return 0;
  return platform::MediaInfo()->Open(handle, path.c_str());
}

std::string Option(Handle handle, const std::string& option, const std::string& value) {
  return handle ? WideStringFromPointer(platform::MediaInfo()->Option(handle, option.c_str(), value.c_str()))
                : std::string();
}

const char* Inform(Handle handle) { return handle ? platform::MediaInfo()->Inform(handle, 0) : nullptr; }

void Close(Handle handle) {
  if (handle) platform::MediaInfo()->Close(handle);
}

void Delete(Handle handle) {
  if (handle) platform::MediaInfo()->Delete(handle);
}

std::string WideStringFromPointer(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace dw::mediainfo
