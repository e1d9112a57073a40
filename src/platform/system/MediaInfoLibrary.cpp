#include "platform/system/MediaInfoLibrary.h"

#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace dw::platform {
namespace {

std::string g_error;

const MediaInfoLibrary* Open() {
  const std::string what = "libmediainfo";
  void* lib = OpenFirstLibrary({"libmediainfo.so.0", "libmediainfo.so"}, what, &g_error);
  if (!lib) return nullptr;
  static MediaInfoLibrary api;
  const bool ok = BindFunction(lib, "MediaInfoA_New", api.New, what, &g_error) &&
                  BindFunction(lib, "MediaInfoA_Open", api.Open, what, &g_error) &&
                  BindFunction(lib, "MediaInfoA_Option", api.Option, what, &g_error) &&
                  BindFunction(lib, "MediaInfoA_Inform", api.Inform, what, &g_error) &&
                  BindFunction(lib, "MediaInfoA_Close", api.Close, what, &g_error) &&
                  BindFunction(lib, "MediaInfoA_Delete", api.Delete, what, &g_error);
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

const std::string& MediaInfoLibraryError() { return g_error; }

}  // namespace dw::platform
