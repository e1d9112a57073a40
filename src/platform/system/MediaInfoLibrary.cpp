#include "platform/system/MediaInfoLibrary.h"

#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace dw::platform {
namespace {

const MediaInfoLibrary* Open() {
  const std::string what = "libmediainfo";
  std::string why;  // the helpers want somewhere to put the reason; nothing reads it
  void* lib = OpenFirstLibrary({"libmediainfo.so.0", "libmediainfo.so"}, what, &why);
  if (!lib) return nullptr;
  static MediaInfoLibrary api;
  const bool ok = BindFunction(lib, "MediaInfoA_New", api.New, what, &why) &&
                  BindFunction(lib, "MediaInfoA_Open", api.Open, what, &why) &&
                  BindFunction(lib, "MediaInfoA_Option", api.Option, what, &why) &&
                  BindFunction(lib, "MediaInfoA_Inform", api.Inform, what, &why) &&
                  BindFunction(lib, "MediaInfoA_Close", api.Close, what, &why) &&
                  BindFunction(lib, "MediaInfoA_Delete", api.Delete, what, &why);
  // Stays mapped for the life of the process, like every handle it gave out.
  return ok ? &api : nullptr;
}

}  // namespace

const MediaInfoLibrary* MediaInfo() {
  static std::once_flag once;
  static const MediaInfoLibrary* api = nullptr;
  std::call_once(once, [] { api = Open(); });
  return api;
}

}  // namespace dw::platform
