#include "media/MediaInfoDLL.h"

// The narrow-character (UTF-8 once "CharSet" is set) functions of the library.
#include <MediaInfoDLL/MediaInfoDLL_Static.h>

namespace dw::mediainfo {

Handle New() {
  Handle handle = MediaInfoA_New();
  if (handle) MediaInfoA_Option(handle, "CharSet", "UTF-8");
  return handle;
}

size_t Open(Handle handle, const std::string& path) { return handle ? MediaInfoA_Open(handle, path.c_str()) : 0; }

std::string Option(Handle handle, const std::string& option, const std::string& value) {
  return handle ? WideStringFromPointer(MediaInfoA_Option(handle, option.c_str(), value.c_str())) : std::string();
}

const char* Inform(Handle handle) { return handle ? MediaInfoA_Inform(handle, 0) : nullptr; }

void Close(Handle handle) {
  if (handle) MediaInfoA_Close(handle);
}

void Delete(Handle handle) {
  if (handle) MediaInfoA_Delete(handle);
}

std::string WideStringFromPointer(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace dw::mediainfo
